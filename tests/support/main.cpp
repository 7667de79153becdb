// Runs every test in a process of its own: a process can enter only one simulated host, and the library's driver
// flags never clear. CTest does so anyway; this is for a test program that is run by hand.

#include <gmock/gmock.h>

#include <cstdio>
#include <cstdlib>

#include "sim/machine/process.hpp"

namespace {

// Gives the tests that the filter left in, as "Suite.Name", the form that --gtest_filter takes.
std::vector<std::string> selected_tests(const testing::UnitTest& program) {
    std::vector<std::string> names;
    for (int i = 0; i < program.total_test_suite_count(); ++i) {
        const testing::TestSuite& suite = *program.GetTestSuite(i);
        for (int j = 0; j < suite.total_test_count(); ++j)
            if (const testing::TestInfo& test = *suite.GetTestInfo(j); test.should_run())
                names.push_back(std::string(suite.name()) + "." + test.name());
    }
    return names;
}

// Takes over as the program starts and exits before GoogleTest runs a test in this process.
class OneProcessEach : public testing::EmptyTestEventListener {
public:
    explicit OneProcessEach(std::vector<std::string> arguments) : arguments_(std::move(arguments)) {}

    void OnTestProgramStart(const testing::UnitTest& program) override {
        const int rounds = GTEST_FLAG_GET(repeat);
        const std::vector<std::string> names = selected_tests(program);
        // Ends the recursion: a child gets one name and one round, so it returns here and
        // GoogleTest runs the test itself.
        if (names.size() <= 1 && rounds == 1) return;

        std::size_t runs = 0;
        std::size_t passes = 0;
        // The comparison is != so that a repeat of -1 goes on without end. With 4 tests and a
        // repeat of 3, runs reaches 12.
        for (int round = 0; round != rounds; ++round) {
            runs += names.size();
            for (const std::string& name : names) passes += run_alone(name) ? 1 : 0;
        }
        std::printf("%zu of %zu tests passed.\n", passes, runs);
        std::exit(passes == runs ? EXIT_SUCCESS : EXIT_FAILURE);
    }

private:
    bool run_alone(const std::string& name) const {
        std::vector<std::string> words = arguments_;
        words.front() = "/proc/self/exe";
        // These come last because a later flag overrides an earlier one, such as the user's own
        // filter or repeat.
        words.insert(words.end(), {"--gtest_filter=" + name, "--gtest_repeat=1", "--gtest_brief=1"});
        const auto [exit_status, output] = voka::sim::run_program(words);
        if (exit_status != 0) std::fputs(output.c_str(), stdout);
        std::printf("[ %s ] %s\n", exit_status == 0 ? "      OK" : " FAILED ", name.c_str());
        std::fflush(stdout);
        return exit_status == 0;
    }

    std::vector<std::string> arguments_;
};

}  // namespace

int main(int count, char** arguments) {
    // The arguments are copied before InitGoogleMock() removes the flags it knows, so the children
    // receive them too. The listener list owns the object.
    testing::UnitTest::GetInstance()->listeners().Append(new OneProcessEach({arguments, arguments + count}));
    testing::InitGoogleMock(&count, arguments);
    return RUN_ALL_TESTS();
}
