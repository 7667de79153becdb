#include "host/saved_file.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <list>
#include <set>

#include "host/file.hpp"
#include "sim/channel/message.hpp"
#include "sim/machine/namespaces.hpp"
#include "support/simulated_machine.hpp"

namespace voka::test {
namespace {

constexpr char kFolder[] = "/etc/opt";
constexpr SavedFile kFile = {"/etc/opt/lines.txt", "/etc/opt/temp_lines.txt", SavedFile::kSecret};

class SavedFiles : public SimulatedMachine {
protected:
    void SetUp() override { boot("empty"); }

    static mode_t mode() {
        struct stat file {};
        return stat(kFile.path, &file) == 0 ? file.st_mode & ALLPERMS : 0;
    }
};

TEST_F(SavedFiles, LinesOfAnyLengthSurviveAndTheLastNeedsNoLineFeed) {
    const std::string long_line(5000, 'x');
    sim::write_file(kFile.path, long_line + "\n\nlast");
    ASSERT_EQ(kFile.append("new"), kSuccess);
    EXPECT_EQ(kFile.read(), (Lines{long_line, "", "last", "new"}));
    kFile.remove();
    EXPECT_EQ(kFile.read(), std::nullopt);
}

TEST_F(SavedFiles, ARewriteKeepsTheBytesAsTheyStand) {
    sim::write_file(kFile.path, "first\r\nlast without line feed");
    EXPECT_EQ(kFile.rewrite(), kSuccess);
    EXPECT_EQ(sim::read_file(kFile.path), "first\r\nlast without line feed");
}

TEST_F(SavedFiles, TheModeDependsOnNeitherTheUmaskNorTheOldFile) {
    umask(0);
    sim::write_file(kFile.path, "");
    ASSERT_EQ(kFile.append("secret"), kSuccess);
    EXPECT_EQ(mode(), 0600U);

    umask(077);
    ASSERT_EQ((SavedFile{kFile.path, kFile.temporary_path, SavedFile::kPublic}.append("plain")), kSuccess);
    EXPECT_EQ(mode(), 0644U);
}

TEST_F(SavedFiles, ALinkInPlaceOfTheTemporaryFileIsNotFollowed) {
    sim::write_file("/tmp/victim", "intact");
    sim::make_link(kFile.temporary_path, "/tmp/victim");
    EXPECT_EQ(kFile.append("secret"), kSuccess);
    EXPECT_EQ(sim::read_file("/tmp/victim"), "intact");
}

TEST_F(SavedFiles, AnEditThatChangesNothingCreatesNothing) {
    const auto before = list_directory(kFolder);
    EXPECT_EQ(kFile.edit([](Lines&) { return kSuccess; }), kSuccess);
    EXPECT_EQ(list_directory(kFolder), before);
}

TEST_F(SavedFiles, ARefusedLockLeavesTheFolderAsItWas) {
    sim::write_file(sim::kRefusedLocksFile, kFile.path);
    const auto before = list_directory(kFolder);
    std::vector<SavedFile::Trouble> told;
    const auto add = [](Lines& content) {
        content.push_back("new");
        return kSuccess;
    };
    EXPECT_EQ(kFile.edit(add, [&](SavedFile::Trouble trouble) { told.push_back(trouble); }), kFailed);
    EXPECT_EQ(told, std::vector{SavedFile::Trouble::unlocked});
    EXPECT_EQ(list_directory(kFolder), before);
    sim::remove_path(sim::kRefusedLocksFile);
}

TEST_F(SavedFiles, AFailedEditLeavesTheOldContent) {
    sim::limit_space(kFolder, 64 * 1024);
    ASSERT_EQ(kFile.append("old"), kSuccess);

    const auto give_up = [](Lines& content) {
        content.clear();
        return VOKA_STATUS_INVALID_VALUE;
    };
    EXPECT_EQ(kFile.edit(give_up), VOKA_STATUS_INVALID_VALUE);
    EXPECT_EQ(kFile.append("one\ntwo"), kFailed);
    EXPECT_EQ(kFile.append(std::string(100'000, 'x')), kFailed);
    EXPECT_EQ(kFile.read(), Lines{"old"});
    EXPECT_FALSE(sim::file_exists(kFile.temporary_path));
}

TEST_F(SavedFiles, APutBackRestoresTheBytesThatAnEditReplaced) {
    const std::string old_content = "first\r\nsecond\n\nlast without line feed";
    sim::write_file(kFile.path, old_content);
    SavedFile::Before before;
    ASSERT_EQ(kFile.edit(
                  [](Lines& content) {
                      content.erase(content.begin());
                      content.push_back("added");
                      return kSuccess;
                  },
                  {}, &before),
              kSuccess);
    ASSERT_NE(sim::read_file(kFile.path), old_content);
    EXPECT_EQ(kFile.put_back(before), kSuccess);
    EXPECT_EQ(sim::read_file(kFile.path), old_content);
    EXPECT_EQ(mode(), 0600U);

    // An edit that made the file is undone by removing it; one that changed nothing fills nothing to put back.
    kFile.remove();
    SavedFile::Before made;
    ASSERT_EQ(kFile.edit(
                  [](Lines& content) {
                      content.push_back("new");
                      return kSuccess;
                  },
                  {}, &made),
              kSuccess);
    EXPECT_EQ(kFile.put_back(made), kSuccess);
    EXPECT_FALSE(sim::file_exists(kFile.path));

    SavedFile::Before untouched;
    ASSERT_EQ(kFile.edit([](Lines&) { return kSuccess; }, {}, &untouched), kSuccess);
    sim::write_file(kFile.path, "other");
    EXPECT_EQ(kFile.put_back(untouched), kSuccess);
    EXPECT_EQ(sim::read_file(kFile.path), "other");
}

TEST_F(SavedFiles, APutBackKeepsWhatAnotherWriterChangedSince) {
    sim::write_file(kFile.path, "a\nb\nc\nd\n");
    const auto change = [](std::string_view from, std::string_view to) {
        return [=](Lines& content) {
            std::ranges::replace(content, std::string(from), std::string(to));
            return kSuccess;
        };
    };
    SavedFile::Before before;
    ASSERT_EQ(kFile.edit(change("b", "B"), {}, &before), kSuccess);
    ASSERT_EQ(kFile.edit(change("d", "D")), kSuccess);  // as another process would, meanwhile
    EXPECT_EQ(kFile.put_back(before), kSuccess);
    EXPECT_EQ(sim::read_file(kFile.path), "a\nb\nc\nD\n");

    // A line that the edit took away goes back where it stood, beside the other's change.
    SavedFile::Before removed;
    ASSERT_EQ(kFile.edit(
                  [](Lines& content) {
                      content.erase(content.begin());
                      return kSuccess;
                  },
                  {}, &removed),
              kSuccess);
    ASSERT_EQ(kFile.edit(change("c", "C")), kSuccess);
    EXPECT_EQ(kFile.put_back(removed), kSuccess);
    EXPECT_EQ(sim::read_file(kFile.path), "a\nb\nC\nD\n");

    // A file that another process removed meanwhile stays removed.
    SavedFile::Before gone;
    ASSERT_EQ(kFile.edit(change("b", "B"), {}, &gone), kSuccess);
    kFile.remove();
    EXPECT_EQ(kFile.put_back(gone), kSuccess);
    EXPECT_FALSE(sim::file_exists(kFile.path));
}

TEST_F(SavedFiles, APutBackUndoesOnlyItsEditWhenAnotherProcessChangedTheFileSince) {
    const auto edit = [](const std::function<void(Lines&)>& change) {
        SavedFile::Before before;
        EXPECT_EQ(kFile.edit(
                      [&](Lines& content) {
                          change(content);
                          return kSuccess;
                      },
                      {}, &before),
                  kSuccess);
        return before;
    };
    sim::write_file(kFile.path, "a\nb\nc\n");
    const SavedFile::Before ours = edit([](Lines& content) {
        content[0] = "A";
        content.erase(content.begin() + 1);
    });
    edit([](Lines& content) {
        content.insert(content.begin(), "first");
        content.push_back("last");
    });
    EXPECT_EQ(kFile.put_back(ours), kSuccess);
    EXPECT_EQ(sim::read_file(kFile.path), "first\na\nb\nc\nlast\n");

    // A file that the edit made stays while another process's line is in it.
    kFile.remove();
    const SavedFile::Before made = edit([](Lines& content) { content.push_back("new"); });
    edit([](Lines& content) { content.push_back("other"); });
    EXPECT_EQ(kFile.put_back(made), kSuccess);
    EXPECT_EQ(sim::read_file(kFile.path), "other\n");
}

TEST_F(SavedFiles, WritersInSeveralProcessesLoseNoLine) {
    constexpr int kWriters = 4;
    constexpr int kLinesEach = 100;
    std::list<SecondClient> writers;
    for (int writer = 0; writer < kWriters; ++writer) {
        writers.emplace_back([writer] {
            for (int i = 0; i < kLinesEach; ++i) {
                const auto add = [&](Lines& content) {
                    kFile.read();  // closing another descriptor must not drop the lock
                    content.push_back(std::to_string(writer * kLinesEach + i));
                    return kSuccess;
                };
                EXPECT_EQ(kFile.edit(add), kSuccess);
            }
        });
    }
    writers.clear();
    const Lines content = kFile.read().value();
    EXPECT_EQ(std::ssize(std::set(content.begin(), content.end())), kWriters * kLinesEach);
}

}  // namespace
}  // namespace voka::test

namespace voka::test {
namespace {

/// What an edit, or another process meanwhile, does to the lines.
using LineChange = std::function<void(Lines&)>;

LineChange append(std::string line) {
    return [=](Lines& content) { content.push_back(line); };
}
LineChange insert_at(std::size_t place, std::string line) {
    return [=](Lines& content) { content.insert(content.begin() + static_cast<std::ptrdiff_t>(place), line); };
}
LineChange erase_at(std::size_t place) {
    return [=](Lines& content) { content.erase(content.begin() + static_cast<std::ptrdiff_t>(place)); };
}
LineChange set_at(std::size_t place, std::string line) {
    return [=](Lines& content) { content.at(place) = line; };
}
LineChange both(LineChange first, LineChange second) {
    return [=](Lines& content) {
        first(content);
        second(content);
    };
}

TEST_F(SavedFiles, APutBackUndoesEachKindOfEditBesideEachKindOfOtherChange) {
    struct Case {
        const char* name;
        std::optional<std::string> old_content;
        LineChange ours;
        LineChange others;                    ///< none: the file is as the edit left it
        std::optional<std::string> expected;  ///< none: no file
    };
    const Case cases[] = {
        {"untouched, no final line feed", "a\nb", erase_at(0), {}, "a\nb"},
        {"untouched, empty", "", append("x"), {}, ""},
        {"untouched, carriage returns", "a\r\nb\r\n", set_at(0, "A"), {}, "a\r\nb\r\n"},
        {"ours dropped, theirs appended", "a\nb\nc\n", erase_at(1), append("d"), "a\nb\nc\nd\n"},
        {"ours dropped, theirs dropped another", "a\nb\nc\n", erase_at(0), erase_at(1), "a\nb\n"},
        {"ours dropped the first, theirs changed the next", "a\nb\nc\n", erase_at(0), set_at(0, "B"), "a\nB\nc\n"},
        {"ours dropped two, theirs put a line between", "a\nb\nc\nd\n", both(erase_at(1), erase_at(1)),
         insert_at(1, "x"), "a\nb\nc\nx\nd\n"},
        {"ours changed, theirs changed another", "a\nb\nc\n", set_at(1, "B"), set_at(2, "C"), "a\nb\nC\n"},
        {"ours changed, theirs changed it again", "a\nb\nc\n", set_at(1, "B"), set_at(1, "b2"), "a\nb2\nc\n"},
        {"ours changed, theirs removed it", "a\nb\nc\n", set_at(1, "B"), erase_at(1), "a\nc\n"},
        {"ours appended, theirs appended", "a\n", append("x"), append("y"), "a\ny\n"},
        {"ours appended, theirs removed it", "a\n", append("x"), erase_at(1), "a\n"},
        {"ours inserted in the middle, theirs changed the next", "a\nb\nc\n", insert_at(1, "x"), set_at(2, "B"),
         "a\nB\nc\n"},
        {"ours prepended, theirs changed the last", "a\nb\n", insert_at(0, "x"), set_at(2, "B"), "a\nB\n"},
        {"ours appended a copy of a line, theirs appended", "a\nb\n", append("a"), append("d"), "a\nb\nd\n"},
        {"ours dropped one of two copies, theirs appended", "a\nb\na\nc\n", erase_at(2), append("d"),
         "a\nb\na\nc\nd\n"},
        {"ours dropped the first of two copies, theirs appended", "a\nb\na\n", erase_at(0), append("d"),
         "a\nb\na\nd\n"},
        {"ours changed one of two copies, theirs appended", "a\nb\na\n", set_at(2, "A"), append("d"), "a\nb\na\nd\n"},
        {"ours dropped the last without line feed, theirs appended", "a\nb", erase_at(1), append("c"), "a\nb\nc\n"},
        {"ours dropped from an empty file's lines, theirs appended", "", append("x"), insert_at(0, "y"), "y\n"},
        {"ours inserted in the middle, theirs put a line after it", "a\nb\nc\n", insert_at(1, "x"), insert_at(2, "y"),
         "a\ny\nb\nc\n"},
        {"ours made the file, theirs emptied it", std::nullopt, append("x"), erase_at(0), std::nullopt},
        {"ours made the file, theirs added", std::nullopt, append("x"), append("y"), "y\n"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        kFile.remove();
        if (test.old_content) sim::write_file(kFile.path, *test.old_content);
        SavedFile::Before before;
        ASSERT_EQ(kFile.edit(
                      [&](Lines& content) {
                          test.ours(content);
                          return kSuccess;
                      },
                      {}, &before),
                  kSuccess);
        if (test.others) {
            ASSERT_EQ(kFile.edit([&](Lines& content) {
                test.others(content);
                return kSuccess;
            }),
                      kSuccess);
        }
        EXPECT_EQ(kFile.put_back(before), kSuccess);
        EXPECT_EQ(sim::file_exists(kFile.path), test.expected.has_value());
        EXPECT_EQ(sim::read_file(kFile.path), test.expected.value_or(""));
    }
}

// A caller may leave out of what goes back a line that must not return, by taking it out of the content kept.
TEST_F(SavedFiles, APutBackLeavesOutWhatTheCallerTookFromTheKeptContent) {
    for (const bool others_wrote : {false, true}) {
        SCOPED_TRACE(others_wrote ? "another process appended meanwhile" : "the file is as the edit left it");
        sim::write_file(kFile.path, "x\nl1\nl2\ny");
        SavedFile::Before before;
        ASSERT_EQ(kFile.edit(
                      [](Lines& content) {
                          std::erase_if(content, [](const std::string& line) { return line.starts_with("l"); });
                          return kSuccess;
                      },
                      {}, &before),
                  kSuccess);
        before.content = "x\nl1\ny";
        if (others_wrote) {
            ASSERT_EQ(kFile.append("z"), kSuccess);
        }
        EXPECT_EQ(kFile.put_back(before), kSuccess);
        EXPECT_EQ(sim::read_file(kFile.path), others_wrote ? "x\nl1\ny\nz\n" : "x\nl1\ny");
    }
}

}  // namespace
}  // namespace voka::test
