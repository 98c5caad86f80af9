// The remembered cast gives what dynamic_cast gives, on first sight of a type and after, for
// bases at an offset, failed casts, const objects and more types than it has slots.

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "core/object/ComponentCast.h"

namespace sizeway {
namespace {

struct Base {
    virtual ~Base() = default;
    int base = 0;
};
struct Listener {  // a second base: inside a Heard it sits after Base
    virtual ~Listener() = default;
    int heard = 0;
};
struct Plain : Base {};
struct Heard : Base, Listener {};
struct LateHeard : Heard {};
template <int N>
struct Many : Base {};  // many unrelated dynamic types

template <class T>
void ExpectSameAsDynamicCast(const std::vector<std::unique_ptr<Base>>& objects) {
    for (int pass = 0; pass < 3; ++pass) {
        for (const auto& object : objects) {
            const Base& seen = *object;
            EXPECT_EQ(ComponentCast<T>(object.get()), dynamic_cast<T*>(object.get()))
                << "pass " << pass << ", " << typeid(seen).name();
            const Base* constant = object.get();
            EXPECT_EQ(ComponentCast<const T>(constant), dynamic_cast<const T*>(constant));
        }
    }
}

template <int... N>
void AddMany(std::vector<std::unique_ptr<Base>>& objects, std::integer_sequence<int, N...>) {
    (objects.push_back(std::make_unique<Many<N>>()), ...);
}

TEST(ComponentCast, GivesWhatDynamicCastGives) {
    std::vector<std::unique_ptr<Base>> objects;
    objects.push_back(std::make_unique<Plain>());
    objects.push_back(std::make_unique<Heard>());
    objects.push_back(std::make_unique<LateHeard>());
    AddMany(objects, std::make_integer_sequence<int, 70>{});
    objects.push_back(std::make_unique<Heard>());  // seen before, after many others
    ExpectSameAsDynamicCast<Listener>(objects);
    ExpectSameAsDynamicCast<Heard>(objects);
    ExpectSameAsDynamicCast<LateHeard>(objects);
    ExpectSameAsDynamicCast<Plain>(objects);
    ExpectSameAsDynamicCast<Many<42>>(objects);
    ExpectSameAsDynamicCast<Base>(objects);
    Base* none = nullptr;
    EXPECT_EQ(ComponentCast<Listener>(none), nullptr);
}

TEST(ComponentCast, ReachesASecondBaseAtItsOffset) {
    Heard heard;
    Base* asBase = &heard;
    Listener* listener = ComponentCast<Listener>(asBase);
    ASSERT_EQ(listener, static_cast<Listener*>(&heard));
    EXPECT_NE(static_cast<void*>(listener), static_cast<void*>(asBase));
    // The second time comes from the memory, at the same offset, for another object.
    LateHeard late;
    Base* lateBase = &late;
    EXPECT_EQ(ComponentCast<Listener>(lateBase), static_cast<Listener*>(&late));
    Heard again;
    Base* againBase = &again;
    EXPECT_EQ(ComponentCast<Listener>(againBase), static_cast<Listener*>(&again));
}

}  // namespace
}  // namespace sizeway
