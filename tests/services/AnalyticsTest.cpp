// Level analytics: the log lines, the message sequence of a won and a failed level toward the
// services, level names, the launch counters and the recording clients.

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <variant>

#include "core/io/Preferences.h"
#include "core/io/Storage.h"
#include "services/AnalyticsAndStats.h"
#include "services/clients/AnalyticsClients.h"
#include "services/clients/JsonLinesFile.h"
#include "support/AllocationCounter.h"
#include "support/ChildRun.h"
#include "support/SceneFixture.h"
#include "support/TempDirectory.h"

namespace sizeway::testing {
namespace {

namespace fs = std::filesystem;

// Two decimals make the recorded values exact text that the tests can compare: 2 seconds gives
// "2.00", and the int launch count 3, widened to float, gives "3.00".
std::string Num(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value));
    return buffer;
}

// Recording clients: every message goes to the log, so one list shows the order across the
// services and the adapters' own log lines.
struct RecEvents : EventServiceClient {
    void SetLogging(bool enabled) override {
        Log::Write(std::string("events logging ") + (enabled ? "on" : "off"));
    }
    // Logs only whether a key was passed, so the key itself does not reach the log through this
    // client.
    void Initialize(const std::string& apiKey) override {
        Log::Write(std::string("events init") + (apiKey.empty() ? "" : " keyed"));
    }
    // A std::map iterates in key order, so the line for an event with several values does not
    // depend on the order in which they were added.
    void LogEvent(const std::string& name, const std::map<std::string, int>& values) override {
        std::string line = "event " + name;
        for (const auto& [key, value] : values) line += " " + key + "=" + std::to_string(value);
        Log::Write(line);
    }
};
struct RecProgression : ProgressionServiceClient {
    void Initialize() override { Log::Write("progression init"); }
    // The score is written only when there is one, which keeps a report without a score apart from
    // one with score 0: "progression start Level_0007" against "progression complete Level_0007
    // score 0".
    void ProgressionEvent(ProgressionStatus status, const std::string& level,
                          std::optional<int> score) override {
        std::string line = "progression ";
        line += ProgressionStatusName(status);
        line += " " + level;
        if (score) line += " score " + std::to_string(*score);
        Log::Write(line);
    }
    void CustomEvent(const std::string& name, std::optional<float> value) override {
        // Built by appending: GCC 12 warns falsely about a concatenation of temporaries here.
        std::string line = "custom ";
        line += name;
        if (value) {
            line += " ";
            line += Num(*value);
        }
        Log::Write(line);
    }
};
struct RecAttribution : AttributionServiceClient {
    void Start(const std::map<std::string, std::string>&) override {
        Log::Write("attribution start");
    }
    // Logs the number of parameters instead of their contents: an install event with one parameter
    // reads "attribution install 1".
    void SendEvent(const std::string& name, const std::map<std::string, std::string>& p) override {
        Log::Write("attribution " + name + " " + std::to_string(p.size()));
    }
};
// Answers the initialisation inside the call itself, so whatever the adapter does in response is
// logged in the same frame, right after "social init". Success does not change initialized, which
// stays false unless a test sets it. A test chooses the failing path by clearing succeeds before
// the first frame.
struct RecSocial : SocialAppEventsClient {
    bool initialized = false;
    bool IsInitialized() const override { return initialized; }
    void Initialize(std::function<void(bool)> done) override {
        Log::Write("social init");
        done(succeeds);
    }
    void ActivateApp() override { Log::Write("social activate"); }
    bool succeeds = true;
};

// Gives each test its own directory, preferences and storage, and the object graph from the SDK to
// the analytics bridge. The usual order is Build, then Start, then a mark at the log's current
// length, so that LinesFrom(mark) holds only what the tested calls wrote. The plain pointers refer
// to objects owned by the scene that was passed to Build, or by the SDK's client slots, and are
// valid only as long as those are.
class AnalyticsTest : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // The process id separates test processes running at the same time, and the counter
        // separates the tests within one process. Both are needed for a directory that no other
        // test shares.
        dir = fs::temp_directory_path() / ("sizeway-analytics-" + std::to_string(::getpid()) + "-" +
                                           std::to_string(++counter_));
        // Process ids are reused, so a directory left by an earlier run could carry the same name;
        // its old launch counters would change what the first frame reports.
        fs::remove_all(dir);
        fs::create_directories(dir);
        prefs = std::make_unique<Preferences>(dir / "prefs.json");
        storage = std::make_unique<Storage>(dir);
    }
    void TearDown() override {
        SceneFixture::TearDown();
        std::error_code ec;
        // The overload with an error code does not throw when the removal fails, so a cleanup
        // problem does not turn into a test failure.
        fs::remove_all(dir, ec);
    }

    /// SDK object (with recording clients unless `files`), attribution adapter, level sequence
    /// at `levelNumber`, HUD and bridge, in the order the scene lists them.
    void Build(Scene& target, int levelNumber = 7, bool sendStats = true, bool files = false) {
        // The scene receives plain pointers while the fixture keeps ownership. That lets several
        // scenes in one test share the same preferences, which the launch counter tests rely on.
        target.SetPreferences(prefs.get());
        target.SetStorage(storage.get());
        sdk = &target.CreateObject("QuorrinSDK").AddComponent<QuorrinSDK>();
        // With files set, the client slots are left as the SDK component made them, and the
        // records then appear as JSON lines under dir / "analytics". The social pointer is not set
        // in that case.
        if (!files) {
            sdk->clients.events = std::make_unique<RecEvents>();
            sdk->clients.progression = std::make_unique<RecProgression>();
            sdk->clients.attribution = std::make_unique<RecAttribution>();
            auto social = std::make_unique<RecSocial>();
            // The raw pointer has to be taken before the move, which leaves the local unique_ptr
            // empty. The local name hides the member, hence this->.
            this->social = social.get();
            sdk->clients.social = std::move(social);
        }
        target.CreateObject("AttributionManager").AddComponent<AttributionManager>();
        levels = &target.CreateObject("Levels").AddComponent<LevelMaster>();
        levels->levels.resize(20);
        // currentLevel is an index from 0 while the reports use numbers from 1: level number 7 is
        // stored as 6 and comes out as Level_0007.
        levels->currentLevel = levelNumber - 1;
        gui = &target.CreateObject("Gui").AddComponent<GuiMaster>();
        analytics = &target.CreateObject("Analytics").AddComponent<AnalyticsAndStats>();
        analytics->guiMaster = gui;
        analytics->levelMaster = levels;
        analytics->sendStats = sendStats;
    }
    /// Starts the SDK (first frame), then the bridge as the game controller does.
    void Start() {
        // The services start in the first frame, so it has to run before the bridge is
        // initialised. It also puts the start-up lines in the log before a test takes its mark.
        Step();
        analytics->Init(levels->GetCurrentLevelNumber());
    }
    void Coins(int count) { gui->UpdateCoins(count); }
    // Returns a copy, so the result does not change when later calls log more. The argument must
    // not exceed the current number of lines; a mark taken from log.Lines().size() earlier in the
    // test meets that, as long as the log only grows.
    std::vector<std::string> LinesFrom(std::size_t first) const {
        return {log.Lines().begin() + static_cast<long>(first), log.Lines().end()};
    }

    fs::path dir;
    std::unique_ptr<Preferences> prefs;
    std::unique_ptr<Storage> storage;
    QuorrinSDK* sdk = nullptr;
    RecSocial* social = nullptr;
    LevelMaster* levels = nullptr;
    GuiMaster* gui = nullptr;
    AnalyticsAndStats* analytics = nullptr;
    // GoogleTest builds a new fixture object for each test, so the counter must be static to keep
    // counting from one test to the next.
    inline static int counter_ = 0;
};

TEST_F(AnalyticsTest, MessagesOfOneWonLevel) {
    Build(scene);
    Start();
    std::size_t mark = log.Lines().size();
    analytics->StartLevel();
    EXPECT_EQ(LinesFrom(mark), (std::vector<std::string>{
                                   "SDK START LEVEL",
                                   "progression start Level_0007",
                                   "AttributionManager: LevelStarted is not implemented",
                                   "event start_level level=7",
                               }));
    // These two seconds of scene time are what the report gives as "Time:Level_0007 2.00".
    StepSeconds(2);
    Coins(12);
    mark = log.Lines().size();
    analytics->LevelCompleted();
    // The 12 coins show up twice, in the bridge's own first line and as the custom value 12.00,
    // while the progression score stays 0. The comparison covers the whole list, so an extra,
    // missing or reordered message fails the test.
    EXPECT_EQ(LinesFrom(mark), (std::vector<std::string>{
                                   "SDK LEVEL COMPLETE12",
                                   "progression complete Level_0007 score 0",
                                   "AttributionManager: LevelPassed is not implemented",
                                   "custom Time:Level_0007 2.00",
                                   "AttributionManager: CustomEvent is not implemented",
                                   "custom Level_0007 12.00",
                                   "AttributionManager: CustomEvent is not implemented",
                                   "event level_complete level=7",
                               }));
}

// A fall raises the player's death twice (at the fall and at the death), and the finish may be
// followed by a failure of the same race: one race sends one outcome report, the first. The
// next start opens the next race's report.
TEST_F(AnalyticsTest, OneRaceSendsOneOutcomeReport) {
    Build(scene);
    Start();
    EventChannel<> onPlayerDead;
    onPlayerDead.AddListener(analytics, &AnalyticsAndStats::LevelFailed);
    onPlayerDead.AddListener(gui, &GuiMaster::PlayerLose);
    analytics->StartLevel();
    Coins(3);
    std::size_t mark = log.Lines().size();
    // No frame runs between the start and the fall, so the reported race time is 0.00.
    onPlayerDead.Raise();
    onPlayerDead.Raise();
    analytics->LevelCompleted();
    // Eight lines for three outcome calls: the second death and the late completion add nothing at
    // all, not even the bridge's own "SDK LEVEL ..." line.
    EXPECT_EQ(LinesFrom(mark), (std::vector<std::string>{
                                   "SDK LEVEL FAILED 3",
                                   "progression fail Level_0007 score 0",
                                   "AttributionManager: LevelFailed is not implemented",
                                   "custom Time:Level_0007 0.00",
                                   "AttributionManager: CustomEvent is not implemented",
                                   "custom Level_0007 3.00",
                                   "AttributionManager: CustomEvent is not implemented",
                                   "event level_failed level=7",
                               }));
    EXPECT_TRUE(analytics->IsOutcomeReported());

    analytics->StartLevel();
    EXPECT_FALSE(analytics->IsOutcomeReported());
    mark = log.Lines().size();
    // The reverse of the first race: completion comes first, so this time the failure is the one
    // that must be dropped.
    analytics->LevelCompleted();
    analytics->LevelFailed();
    // A named copy is needed because each call of LinesFrom returns a new vector; begin and end
    // taken from two calls would not belong together.
    const std::vector<std::string> lines = LinesFrom(mark);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "event level_complete level=7"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "event level_failed level=7"), 0);
    // No coins were collected in this race, and the 3 from the lost one must not carry over.
    EXPECT_EQ(lines.front(), "SDK LEVEL COMPLETE0");
}

TEST_F(AnalyticsTest, WithoutSendStatsOnlyTheLogLinesAppear) {
    Build(scene, 7, false);
    Start();
    // Taken after the first frame, because sendStats is a setting of the bridge: what the SDK
    // object logs when it starts is not what this test is about.
    const std::size_t mark = log.Lines().size();
    EXPECT_EQ(analytics->_quorrinLevel, nullptr);
    EXPECT_EQ(analytics->_eventService, nullptr);
    analytics->StartLevel();
    Coins(2);
    analytics->LevelCompleted();
    analytics->StartLevel();
    analytics->LevelFailed();
    // The second race still shows 2 coins. Nothing in this test tells the GUI that the player
    // lost, and starting the race does not by itself reset the count here.
    EXPECT_EQ(LinesFrom(mark), (std::vector<std::string>{"SDK START LEVEL", "SDK LEVEL COMPLETE2",
                                                         "SDK START LEVEL", "SDK LEVEL FAILED 2"}));
}

TEST_F(AnalyticsTest, TheRecordFollowsTheLevelInPlay) {
    Build(scene);
    Start();
    analytics->StartLevel();
    analytics->LevelCompleted();
    // Index 7 is level number 8. Init is not called again, so the bridge has to look up the level
    // at each start instead of keeping the one it was initialised with.
    levels->currentLevel = 7;
    const std::size_t mark = log.Lines().size();
    analytics->StartLevel();
    // The positions match the four start lines of a race: the bridge's own line, progression,
    // attribution, event.
    EXPECT_EQ(LinesFrom(mark)[1], "progression start Level_0008");
    EXPECT_EQ(LinesFrom(mark)[3], "event start_level level=8");
}

TEST_F(AnalyticsTest, OneRecordPerLevelNumber) {
    Build(scene);
    Start();
    auto& front = *QuorrinSDK::Analytics();
    // Comparing addresses shows that the same record is returned, not just an equal one. Level 7
    // is asked for several times, yet the count ends at 2.
    EXPECT_EQ(&front.GetLevel(7), &front.GetLevel(7));
    EXPECT_NE(&front.GetLevel(7), &front.GetLevel(8));
    EXPECT_EQ(front.LevelCount(), 2);
}

TEST(LevelNameTest, FourDigitsWhenTheNumberIsAllDigits) {
    // Padding only widens: "7" gains three zeros, while "12345" is kept whole and not cut to four.
    // "-3" contains a character that is not a digit and the empty string has no digits, so both
    // follow the prefix unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"7", "Level_0007"},      {"123", "Level_0123"}, {"1234", "Level_1234"},
        {"12345", "Level_12345"}, {"-3", "Level_-3"},    {"", "Level_"}};
    for (const auto& [number, name] : cases)
        EXPECT_EQ(AnalyticsLevel::FormatLevelNumber(number), name);
}

TEST_F(AnalyticsTest, StartUpSendsInstallAndLaunchReportsInAdapterOrder) {
    Build(scene);
    // Taken before the first frame, unlike in most tests here, because the start-up lines are the
    // subject. The preferences are new and empty, which makes this a first launch with count 1.
    const std::size_t mark = log.Lines().size();
    Step();
    EXPECT_EQ(LinesFrom(mark), (std::vector<std::string>{
                                   "progression init", "attribution start", "custom FirstAppLaunch",
                                   "attribution install 1", "custom AppLaunch 1.00",
                                   "attribution app_start 1", "social init", "social activate"}));
}

TEST_F(AnalyticsTest, LaunchCountersLiveInThePreferences) {
    for (int launch = 1; launch <= 3; ++launch) {
        // Each pass stands for one launch of the app: a new scene over the same preferences. The
        // scene is destroyed at the end of the pass, so two SDK objects do not exist side by side.
        auto run = std::make_unique<Scene>();
        Build(*run);
        const std::size_t mark = log.Lines().size();
        run->RunFrame(kFrame);
        const std::vector<std::string> lines = LinesFrom(mark);
        const bool first =
            std::find(lines.begin(), lines.end(), "custom FirstAppLaunch") != lines.end();
        EXPECT_EQ(first, launch == 1) << launch;
        EXPECT_NE(std::find(lines.begin(), lines.end(), "custom AppLaunch " + Num(launch) + ""),
                  lines.end())
            << launch;
    }
    // The default of 1 differs from the expected 0, so the check fails if the key was never
    // written.
    EXPECT_EQ(prefs->GetInt("FirstLaunch", 1), 0);
    EXPECT_EQ(prefs->GetInt("SessionCount"), 3);
}

TEST_F(AnalyticsTest, TheLaunchCounterStopsAtTheTopInsteadOfWrapping) {
    const int kMax = std::numeric_limits<int>::max();
    // Starting from kMax - 1, the launch still counts and reaches kMax; starting from kMax, it
    // must stay there. Adding one to the largest int would be signed overflow, which is undefined
    // in C++.
    for (int stored : {kMax - 1, kMax}) {
        prefs->SetInt("SessionCount", stored);
        auto run = std::make_unique<Scene>();
        Build(*run);
        run->RunFrame(kFrame);
        EXPECT_EQ(prefs->GetInt("SessionCount"), kMax) << stored;
    }
}

TEST_F(AnalyticsTest, FailedSocialInitialisationIsLogged) {
    Build(scene);
    // Has to come between Build, which creates the client, and the first frame, which calls its
    // Initialize.
    social->succeeds = false;
    Step();
    EXPECT_TRUE(log.Contains("Social app events: initialisation failed"));
    EXPECT_FALSE(log.Contains("social activate"));
}

TEST_F(AnalyticsTest, WithoutTheSdkObjectTheBridgeSaysSoAndSendsNothing) {
    // Build is avoided because it would create the SDK object. There is no GUI either, and the
    // bridge then reports 0 coins.
    levels = &scene.CreateObject("Levels").AddComponent<LevelMaster>();
    levels->levels.resize(3);
    analytics = &scene.CreateObject("Analytics").AddComponent<AnalyticsAndStats>();
    analytics->levelMaster = levels;
    analytics->sendStats = true;
    analytics->Init(1);
    analytics->StartLevel();
    analytics->LevelFailed();
    EXPECT_TRUE(
        log.Contains("AnalyticsAndStats on Analytics: sendStats is on but the scene has no "
                     "QuorrinSDK object; nothing is sent"));
    EXPECT_TRUE(log.Contains("SDK LEVEL FAILED 0"));
}

// A file that cannot be opened gives an empty list, so a non-empty result also proves that the
// file exists. A line that is not complete JSON makes parse throw, which fails the calling test.
std::vector<nlohmann::json> ReadLines(const fs::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

TEST_F(AnalyticsTest, FileClientsRecordOneObjectPerLineAndNeverTheKey) {
    const char* key = "0123456789abcdef0123456789abcdef";
    ::setenv("SIZEWAY_EVENT_API_KEY", key, 1);
    Build(scene, 7, true, true);
    Start();
    analytics->StartLevel();
    Coins(4);
    analytics->LevelCompleted();
    ::unsetenv("SIZEWAY_EVENT_API_KEY");

    const fs::path folder = dir / "analytics";
    const auto events = ReadLines(folder / "events.jsonl");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["name"], "start_level");
    EXPECT_EQ(events[0]["values"]["level"], 7);
    EXPECT_EQ(events[1]["name"], "level_complete");
    const auto progression = ReadLines(folder / "progression.jsonl");
    // A lower bound, because the start-up reports are written to the same file before those of the
    // race. It also guards the back() calls below, which need at least one record.
    ASSERT_GE(progression.size(), 4u);
    EXPECT_EQ(progression.back()["name"], "Level_0007");
    // The coin record is the last one written for a completed level, so it carries the 4 coins.
    EXPECT_EQ(progression.back()["value"], 4);
    EXPECT_FALSE(ReadLines(folder / "attribution.jsonl").empty());
    EXPECT_FALSE(ReadLines(folder / "social.jsonl").empty());
    // Walks the whole test directory and not just the analytics folder, so a key that ended up in
    // the preferences would be found as well.
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path());
        // The extra parentheses keep this from being parsed as a function declaration; the empty
        // braces give the end-of-stream iterator.
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(text.find(key), std::string::npos) << entry.path();
    }
    for (const std::string& line : log.Lines()) EXPECT_EQ(line.find(key), std::string::npos);
}

TEST_F(AnalyticsTest, WithoutKeyTheEventClientSaysOnceItIsNotConfigured) {
    ::unsetenv("SIZEWAY_EVENT_API_KEY");
    Build(scene, 7, true, true);
    Start();
    analytics->StartLevel();
    analytics->LevelFailed();
    const std::string notice =
        "Event analytics service: not configured (SIZEWAY_EVENT_API_KEY is not set); events are "
        "not recorded";
    // The race sends two events, a start and a failure, so a notice written per event would be
    // counted twice.
    EXPECT_EQ(std::count(log.Lines().begin(), log.Lines().end(), notice), 1);
    EXPECT_FALSE(fs::exists(dir / "analytics" / "events.jsonl"));
    EXPECT_FALSE(ReadLines(dir / "analytics" / "progression.jsonl").empty()) << "the rest works";
}

// A full disk, here a file size limit of 16 bytes in a child: every append fails, and each file
// says so once in the log (with the reason) instead of losing its records silently.
TEST(JsonLinesFileTest, AFailedAppendIsLoggedOncePerFile) {
    const fs::path dir =
        fs::temp_directory_path() / ("sizeway-jsonl-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The limit has to be set in a child: it applies to the whole process, and once the hard limit
    // is lowered an unprivileged process cannot raise it again. SIGXFSZ is ignored there because
    // its default action would kill the child, whereas an ignored signal lets the write fail with
    // an error that can be logged.
    const testing::ChildRun child = testing::RunInChild([&](std::string& said) {
        ::signal(SIGXFSZ, SIG_IGN);
        // Both records are longer than 16 bytes, so a first write can put part of a line into the
        // file before the limit stops it. That is the case the check for an empty file is about.
        const rlimit tiny{16, 16};
        ::setrlimit(RLIMIT_FSIZE, &tiny);
        LogCapture capture;
        JsonLinesFile events(dir / "events.jsonl");
        JsonLinesFile progression(dir / "progression.jsonl");
        // Several appends to two files in turn tell a notice per file from one per append, which
        // would give three each, and from one for the whole process, which would leave the second
        // file without any.
        for (int i = 0; i < 3; ++i) {
            events.Append({{"name", "level_complete"}, {"values", {{"level", i}}}});
            progression.Append({{"status", "complete"}, {"name", "Level_0007"}});
        }
        // The child's log exists only in its own memory, so the lines are handed to the parent as
        // text.
        for (const std::string& line : capture.Lines()) said += line + "\n";
        return 0;
    });
    ASSERT_TRUE(child.started);
    const int status = child.status;
    const std::string& said = child.said;
    ASSERT_TRUE(WIFEXITED(status));
    for (const char* file : {"events.jsonl", "progression.jsonl"}) {
        const std::string start =
            "Analytics record " + (dir / file).string() + ": cannot be written";
        std::size_t count = 0;
        // Moving on by one character after each hit finds every occurrence, so a repeated notice
        // is counted and not just detected.
        for (std::size_t at = said.find(start); at != std::string::npos;
             at = said.find(start, at + 1)) {
            ++count;
        }
        EXPECT_EQ(count, 1u) << said;
        // Nothing half-written stays behind: a reader of the file sees whole lines only.
        EXPECT_EQ(ReadTextFile(dir / file).value_or(""), "") << file;
    }
    // This is the system's text for EFBIG, the error of a write beyond the file size limit.
    EXPECT_NE(said.find("File too large"), std::string::npos) << said;
    fs::remove_all(dir);
}

// A line written member by member reads exactly as the same object written whole: strings that
// need escaping or are not UTF-8, whole numbers, and doubles of every form the object's writer
// has (whole, tiny, huge, a widened float, the non-finite ones as null).
TEST(JsonLinesFileTest, ALineMemberByMemberIsTheObjectsText) {
    using Value = std::variant<std::string, long long, double>;
    struct Case {
        const char* what;
        // nlohmann::json keeps object members sorted by key, while Member writes them in the order
        // of the calls. Members listed out of order here would make the two lines differ although
        // both writers work.
        std::vector<std::pair<std::string, Value>> members;  // in key order
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Widened floats show their full double digits: 0.1f becomes 0.10000000149011612 and not 0.1.
    // The ill-formed UTF-8 matters because the library's dump throws on it in its default mode.
    const std::vector<Case> cases = {
        {"empty", {}},
        {"plain", {{"level", std::string("Level_0001")}, {"name", std::string("progression")}}},
        {"escaped", {{"a", std::string("say \"hi\"\\ \n\t\x01\x1f end")}}},
        {"UTF-8 and not", {{"a", std::string("caf\xc3\xa9")}, {"b", std::string("bad \xff\xfe")}}},
        {"empty string", {{"name", std::string()}}},
        {"integers",
         {{"a", 0LL},
          {"b", -5LL},
          {"c", static_cast<long long>(std::numeric_limits<int>::max())},
          {"d", static_cast<long long>(std::numeric_limits<int>::min())}}},
        {"doubles",
         {{"a", 1.0},
          {"b", static_cast<double>(0.1f)},
          {"c", static_cast<double>(12.633333f)},
          {"d", 1e20},
          {"e", 1e-7},
          {"f", -0.0},
          {"g", static_cast<double>(123456789.0f)},
          {"h", -2.5e-300}}},
        {"not finite", {{"a", nan}, {"b", inf}, {"c", -inf}}},
        {"mixed",
         {{"level", std::string("Level_0026")},
          {"name", std::string("progression")},
          {"score", 38LL},
          {"status", std::string("complete")}}},
    };
    TempDirectory dir("jsonl-members");
    for (const Case& c : cases) {
        JsonLinesFile whole(dir.Path() / "whole.jsonl");
        JsonLinesFile members(dir.Path() / "members.jsonl");
        // A default-constructed json value is null, so the case without members would compare null
        // with {}.
        nlohmann::json object = nlohmann::json::object();
        members.BeginLine();
        for (const auto& [key, value] : c.members) {
            // The generic lambda is instantiated for each type in the variant, so strings,
            // integers and doubles each reach their own conversion and their own form of Member.
            // The key is captured through an alias because C++17 does not allow capturing a
            // structured binding directly.
            std::visit(
                [&, &key = key](const auto& v) {
                    object[key] = v;
                    members.Member(key, v);
                },
                value);
        }
        members.EndLine();
        whole.Append(object);
        // The two fallbacks differ on purpose: if neither file could be read, equal fallbacks
        // would let the test pass.
        EXPECT_EQ(ReadTextFile(dir.Path() / "members.jsonl").value_or("?"),
                  ReadTextFile(dir.Path() / "whole.jsonl").value_or("!"))
            << c.what;
        // Both files go after each case, so every comparison is about a single line and a mismatch
        // is reported under the right name.
        fs::remove(dir.Path() / "whole.jsonl");
        fs::remove(dir.Path() / "members.jsonl");
    }
}

// The records every race ends with: once the file's buffer has grown, writing a progression or
// custom event allocates nothing, and the lines are those of the objects they stand for.
TEST(JsonLinesFileTest, RaceRecordsAllocateNothingOnceWarm) {
    TempDirectory dir("jsonl-warm");
    // The analytics folder is not created here, so the client has to make it.
    ProgressionServiceClient client(dir.Path() / "analytics" / "progression.jsonl");
    // The names are built before the counting starts, so that creating the strings cannot add to
    // the count.
    const std::string level = "Level_0003";
    const std::string time = "Time:Level_0003";
    // Warms up the path with the longest progression line of the test, status "complete" and a
    // two-digit score. The lines counted later are shorter, so the buffer has no reason to grow
    // again.
    client.ProgressionEvent(ProgressionStatus::Complete, level, 21);
    client.CustomEvent(time, 12.633333f);
    const uint64_t before = AllocationCount();
    client.ProgressionEvent(ProgressionStatus::Fail, level, 7);
    client.ProgressionEvent(ProgressionStatus::Start, level, std::nullopt);
    client.CustomEvent(time, 3.5f);
    client.CustomEvent(level, std::nullopt);
    // Checked before the file is read back, since reading it allocates as well.
    EXPECT_EQ(AllocationCount() - before, 0u);
    // A missing score or value leaves the member out instead of writing null, as the start line
    // and the last line show. 12.633333f appears with the digits of the double it widens to.
    EXPECT_EQ(ReadTextFile(dir.Path() / "analytics" / "progression.jsonl").value_or(""),
              "{\"level\":\"Level_0003\",\"name\":\"progression\",\"score\":21,"
              "\"status\":\"complete\"}\n"
              "{\"name\":\"Time:Level_0003\",\"value\":12.633333206176758}\n"
              "{\"level\":\"Level_0003\",\"name\":\"progression\",\"score\":7,"
              "\"status\":\"fail\"}\n"
              "{\"level\":\"Level_0003\",\"name\":\"progression\",\"status\":\"start\"}\n"
              "{\"name\":\"Time:Level_0003\",\"value\":3.5}\n"
              "{\"name\":\"Level_0003\"}\n");
}

}  // namespace
}  // namespace sizeway::testing
