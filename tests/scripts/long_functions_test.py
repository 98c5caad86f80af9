"""scripts/long-functions on small sources: which braces it takes for function bodies, where it
starts and ends a function, and what it reports."""

import pathlib
import subprocess
import sys
import tempfile
import textwrap
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "long-functions"


def run(source, *options):
    """Writes `source` to a file and runs the script on it; returns (status, [(line, name,
    lines)])."""
    with tempfile.TemporaryDirectory() as root:
        path = pathlib.Path(root) / "Code.cpp"
        path.write_text(textwrap.dedent(source).lstrip("\n"))
        done = subprocess.run([sys.executable, str(SCRIPT), *options, str(path)],
                              capture_output=True, text=True)
        found = []
        for line in done.stdout.splitlines():
            place, name, length, _ = line.rsplit(" ", 3)
            found.append((int(place.split(":")[-2]), name, int(length)))
        return done.returncode, sorted(found)


def functions(source):
    """Every function of `source` as (first line, name, lines)."""
    return run(source, "--max", "0")[1]


class LongFunctionsTest(unittest.TestCase):
    def test_functions_are_counted_from_signature_to_closing_brace(self):
        cases = [
            ("one line", "int One() { return 1; }\n", [(1, "One", 1)]),
            ("signature on two lines, comment above", """
                // A comment is not the signature.
                int Two(int a,
                        int b) {
                    return a + b;
                }
                """, [(2, "Two", 4)]),
            ("qualified, const, trailing return", """
                auto Box::Size() const -> int {
                    return size_;
                }
                """, [(1, "Box::Size", 3)]),
            ("member inside a class, access labels", """
                class Box {
                  public:
                    int Size() const {
                        return 1;
                    }

                  private:
                    void Grow() { ++size_; }
                    int size_{0};
                };
                """, [(3, "Box::Size", 3), (8, "Box::Grow", 1)]),
            ("operators", """
                bool operator==(const A& a, const A& b) {
                    return a.x == b.x;
                }
                A& A::operator=(const A&) {
                    return *this;
                }
                """, [(1, "operator==", 3), (4, "A::operator=", 3)]),
        ]
        for name, source, expected in cases:
            with self.subTest(name):
                self.assertEqual(functions(source), expected)

    def test_braces_that_open_no_body_are_not_taken_for_one(self):
        cases = [
            ("constructor's member initializers with braces", """
                Box::Box(int a)
                    : size_{a}, list_{1, 2} {
                    Grow();
                }
                """, [(1, "Box::Box", 4)]),
            ("braces in strings, characters, comments and raw strings", """
                const char* Text() {
                    char open = '{';
                    // }
                    /* } */
                    return R"x(})x" "}";
                }
                """, [(1, "Text", 6)]),
            ("a table and a lambda bound at namespace scope", """
                const int kTable[] = {
                    1, 2,
                };
                auto kTwice = [](int a) { return 2 * a; };
                int After() { return 0; }
                """, [(5, "After", 1)]),
            ("a lambda and a local class count in their function", """
                void Outer() {
                    auto inner = [] {
                        return 1;
                    };
                    struct Local { int Get() { return 2; } };
                }
                """, [(1, "Outer", 6)]),
            ("a macro line before a class without a semicolon", """
                DECLARE_ENUM(Kind, int, MEMBERS)
                class Body : public Component {
                    void Move() {}
                };
                REGISTER_TYPE(Body)
                void Body::Describe() {
                }
                """, [(3, "Body::Move", 1), (6, "Body::Describe", 2)]),
            ("namespaces, enums and extern blocks", """
                namespace a::b {
                enum class Kind { One, Two };
                extern "C" {
                int F() { return 0; }
                }
                }  // namespace a::b
                """, [(4, "F", 1)]),
        ]
        for name, source, expected in cases:
            with self.subTest(name):
                self.assertEqual(functions(source), expected)

    def test_only_the_first_branch_of_a_conditional_is_read(self):
        # Each branch opens the block its own way; read together they would not balance.
        source = """
            int Pick(bool a) {
            #if defined(ONE)
                if (a) {
                    return 1;
                } else
            #else
                if (!a) {
            #endif
                {
                    return 2;
                }
            }
            int Next() { return 3; }
            """
        self.assertEqual(functions(source), [(1, "Pick", 12), (13, "Next", 1)])

    def test_only_functions_over_the_limit_are_listed_longest_first(self):
        source = "void Short() {\n}\n" + "void Long() {\n" + "    ;\n" * 5 + "}\n" + \
                 "void Middle() {\n    ;\n    ;\n}\n"
        self.assertEqual(run(source, "--max", "4"), (1, [(3, "Long", 7)]))
        self.assertEqual(run(source, "--max", "7"), (0, []))
        status, output = run(source, "--max", "2")
        self.assertEqual([name for _, name, _ in output], ["Long", "Middle"])

    def test_the_report_line_names_file_line_name_and_length(self):
        with tempfile.TemporaryDirectory() as root:
            (pathlib.Path(root) / "src").mkdir()
            (pathlib.Path(root) / "src" / "A.cpp").write_text("\nvoid F() {\n\n}\n")
            done = subprocess.run([sys.executable, str(SCRIPT), "--max", "2", "src"], cwd=root,
                                  capture_output=True, text=True)
        self.assertEqual((done.returncode, done.stdout), (1, "src/A.cpp:2: F 3 lines\n"))

    def test_a_bad_command_line_fails_with_status_2(self):
        for options in (["--max"], ["--max", "many"], ["--wide"], ["no/such/folder"]):
            with self.subTest(options=options):
                done = subprocess.run([sys.executable, str(SCRIPT), *options],
                                      capture_output=True, text=True)
                self.assertEqual(done.returncode, 2)
                self.assertEqual(len(done.stderr.splitlines()), 1)


if __name__ == "__main__":
    unittest.main()
