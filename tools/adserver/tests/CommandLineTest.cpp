/*
 * Runs the ad server as a child process and judges it from outside, by its exit code, its output
 * and its HTTP replies. Exit code 2 stands for bad flags, a bad scenario or a bad pages folder, 1
 * for an address that cannot be bound, and 0 for a run that a signal ended. Tests of a failed
 * start wait for the process to end by itself; the others need a listening server first and then
 * send SIGINT or SIGTERM. A fixed port is passed only where the clash of two servers is the point.
 */
#include <gtest/gtest.h>

#include <signal.h>

#include "TestSupport.h"

namespace hoyo::test {
namespace {

struct BadScenario {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    std::string name;
    std::string contents;  // empty: the file does not exist
    // Only a part of the expected error: the test searches the output for it, so the words around
    // it may change.
    std::string message;
};

class BadScenarioFile : public testing::TestWithParam<BadScenario> {};

TEST_P(BadScenarioFile, IsAClearErrorWithExitCode2) {
    TempDir dir;
    std::string file = (dir.path() / "scenario.json").string();
    // With empty contents nothing is written, so the server is given a path where there is no
    // file.
    if (!GetParam().contents.empty()) dir.write("scenario.json", GetParam().contents);
    ServerProcess process({"--port", "0", "--scenario", file});
    EXPECT_EQ(process.wait(), 2);
    std::string output = process.output();
    EXPECT_NE(output.find("hoyo-adserver: bad scenario " + file + ": "), std::string::npos) << output;
    EXPECT_NE(output.find(GetParam().message), std::string::npos) << output;
    // main loads the scenario before it binds, so a bad file must end the run before the
    // "listening on" line.
    EXPECT_EQ(output.find("listening"), std::string::npos) << output;
}

// The number rows sit just outside the allowed range: 99 for a status that starts at 100, -1 for a
// delay. The last row has no "config" on purpose, since a raw body may replace it; the error must
// then be about the body's type.
INSTANTIATE_TEST_SUITE_P(
    Scenario, BadScenarioFile,
    testing::Values(BadScenario{"missing", "", "no such file"},
                    BadScenario{"not_json", "{\"config\": {", "not valid JSON"},
                    BadScenario{"not_an_object", "[1, 2]", "must be a JSON object"},
                    BadScenario{"misspelt_key", R"({"config": {}, "respones": {}})", "unknown key \"respones\""},
                    BadScenario{"no_config", R"({"campaigns": []})", "\"config\" is missing"},
                    BadScenario{"config_not_object", R"({"config": [1]})", "\"config\" must be an object"},
                    BadScenario{"campaigns_text", R"({"config": {}, "campaigns": "x"})", "\"campaigns\" must be"},
                    BadScenario{"status_out_of_range", R"({"config": {}, "responses": {"get_app_cliente": {"status": 99}}})",
                                "status must be an integer from 100 to 599"},
                    BadScenario{"negative_delay",
                                R"({"config": {}, "responses": {"get_campanas_cliente": {"delay_ms": -1}}})",
                                "delay_ms must be"},
                    BadScenario{"misspelt_override",
                                R"({"config": {}, "responses": {"get_app_cliente": {"delay": 5}}})",
                                "unknown key \"delay\""},
                    BadScenario{"body_not_text", R"({"responses": {"get_app_cliente": {"body": 1}}})",
                                "body must be a string"}),
    [](const testing::TestParamInfo<BadScenario>& info) { return info.param.name; });

TEST(CommandLine, EveryShippedScenarioLoads) {
    // Entries are not filtered by extension, so whatever lies in this folder has to be a scenario
    // the server can start with.
    for (const auto& entry : std::filesystem::directory_iterator(std::string(HOYO_ADSERVER_DIR) + "/scenarios")) {
        RunningServer server(entry.path().string());
        EXPECT_EQ(server.process->stop(SIGTERM), 0) << entry.path();
    }
}

TEST(CommandLine, APortInUseIsAClearErrorWithExitCode1) {
    RunningServer first(scenarioPath("normal.json"));
    ServerProcess second({"--port", std::to_string(first.port), "--scenario", scenarioPath("normal.json")});
    EXPECT_EQ(second.wait(), 1);
    EXPECT_NE(second.output().find("port is in use"), std::string::npos) << second.output();
    // The failed second start must leave the server that owns the port working.
    EXPECT_EQ(first.client->Get("/get_app_cliente?id=1")->status, 200);
}

TEST(CommandLine, MissingFlagsAreAUsageErrorWithExitCode2) {
    ServerProcess process({"--port", "0"});
    EXPECT_EQ(process.wait(), 2);
    EXPECT_NE(process.output().find("--scenario"), std::string::npos) << process.output();
}

TEST(CommandLine, AMissingPagesFolderIsAClearErrorWithExitCode2) {
    // The scenario has to be a good one: main loads it before the pages, and a bad one would also
    // give 2, but with another message.
    ServerProcess process({"--port", "0", "--scenario", scenarioPath("normal.json"), "--pages", "/nonexistent/pages"});
    EXPECT_EQ(process.wait(), 2);
    EXPECT_NE(process.output().find("/nonexistent/pages does not exist"), std::string::npos) << process.output();
}

class StopSignal : public testing::TestWithParam<int> {};

TEST_P(StopSignal, EndsTheServerCleanly) {
    RunningServer server(scenarioPath("normal.json"));
    ASSERT_EQ(server.client->Get("/get_app_cliente?id=1")->status, 200);
    EXPECT_EQ(server.process->stop(GetParam()), 0);
    // main prints this line after run() has returned and the signal thread is joined, so it shows
    // an ordinary end.
    EXPECT_NE(server.process->output().find("stopped\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(CommandLine, StopSignal, testing::Values(SIGINT, SIGTERM),
                         [](const testing::TestParamInfo<int>& info) { return info.param == SIGINT ? "SIGINT" : "SIGTERM"; });

// A signal that comes before the accept loop has started must not be lost. It once was, in
// a sanitizer build, and the server ran on; the window is narrow, hence the repeats.
TEST(CommandLine, StopsOnASignalThatComesRightAfterTheListeningLine) {
    for (int i = 0; i < 20; ++i) {
        ServerProcess process({"--port", "0", "--scenario", scenarioPath("normal.json")});
        // main prints the listening line before it creates StopOnSignal, so the signal sent next
        // may find no thread in sigwait yet. Being blocked, it stays pending until one gets there.
        ASSERT_TRUE(process.port()) << process.output();
        ASSERT_EQ(process.stop(SIGTERM), 0) << "attempt " << i;
    }
}

// Shells start background commands with SIGINT ignored; Ctrl-C must still stop the server.
TEST(CommandLine, StopsOnSigintEvenWhenStartedWithItIgnored) {
    // An ignored signal stays ignored across exec, which also keeps the process id, so the signal
    // reaches the server itself and not a shell.
    ServerProcess process({"--port", "0", "--scenario", scenarioPath("normal.json")},
                          {"/bin/bash", "-c", "trap '' INT; exec \"$0\" \"$@\""});
    ASSERT_TRUE(process.port()) << process.output();
    EXPECT_EQ(process.stop(SIGINT), 0);
    EXPECT_NE(process.output().find("stopped\n"), std::string::npos) << process.output();
}

// A reply held back by a long delay must not hold the server up when it is told to stop.
TEST(CommandLine, StopsCleanlyWhileAReplyIsHeldBack) {
    RunningServer server(scenarioPath("config-dead-slow.json"));
    std::thread waiting([port = server.port] {
        httplib::Client client("127.0.0.1", port);
        // Longer than the test needs, so the client does not give up first and the request is
        // still open when the signal comes.
        client.set_read_timeout(std::chrono::minutes(10));
        client.Get("/get_app_cliente?id=1");
    });
    httplib::Client control("127.0.0.1", server.port);
    // Waits until the server has recorded the request; a signal sent earlier could find no reply
    // held back.
    while (control.Get("/_requests")->body.find("get_app_cliente") == std::string::npos)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(server.process->stop(SIGTERM), 0);
    // Joined only after the stop, because the thread sits in Get until its connection ends. What
    // Get returned does not matter here.
    waiting.join();
}

}  // namespace
}  // namespace hoyo::test
