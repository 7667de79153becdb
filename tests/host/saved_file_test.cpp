#include "host/saved_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <functional>
#include <list>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/text.hpp"
#include "host/file.hpp"
#include "sim/channel/message.hpp"
#include "sim/machine/namespaces.hpp"
#include "sim/shim/calls.hpp"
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
    ASSERT_EQ(kFile.remove(), kSuccess);
    EXPECT_EQ(kFile.read(), std::nullopt);
}

TEST_F(SavedFiles, ARewriteKeepsTheBytesAsTheyStand) {
    sim::write_file(kFile.path, "first\r\nlast without line feed");
    EXPECT_EQ(kFile.rewrite(), kSuccess);
    EXPECT_EQ(sim::read_file(kFile.path), "first\r\nlast without line feed");
}

TEST_F(SavedFiles, ALockFileThatAKilledProcessLeftIsTakenAndGoes) {
    sim::write_file(kFile.lock_path(), "");
    ASSERT_EQ(kFile.append("new"), kSuccess);
    EXPECT_EQ(sim::read_file(kFile.path), "new\n");
    EXPECT_FALSE(sim::file_exists(kFile.lock_path()));
}

TEST_F(SavedFiles, ARewriteOfAMissingFileLeavesItMissing) {
    EXPECT_EQ(kFile.rewrite(), kSuccess);
    EXPECT_FALSE(sim::file_exists(kFile.path));
    EXPECT_FALSE(sim::file_exists(kFile.temporary_path));

    // It still says whether a change could be written.
    sim::make_directories(kFile.temporary_path);
    EXPECT_EQ(kFile.rewrite(), kFailed);
    EXPECT_FALSE(sim::file_exists(kFile.path));
    sim::remove_path(kFile.temporary_path);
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

TEST_F(SavedFiles, WhatIsNoRegularFileAtAPathOfTheStoreIsLeftAsItIs) {
    constexpr char kVictim[] = "/tmp/victim";
    constexpr char kNowhere[] = "/tmp/nowhere";
    const std::string lock_path = kFile.lock_path();
    enum class Thing { link, dangling_link, fifo, directory };
    enum class Where { carrier, temporary_file, file };
    const auto path_of = [&](Where where) -> std::string {
        return where == Where::carrier ? lock_path : where == Where::file ? kFile.path : kFile.temporary_path;
    };
    const auto lstat_of = [](const std::string& path) {
        struct stat facts {};
        EXPECT_EQ(lstat(path.c_str(), &facts), 0) << path;
        return facts;
    };
    struct Case {
        Thing thing;
        Where where;
        Status status;  ///< of an append; the temporary file is the store's own, and a new one takes its place
    };
    const Case cases[] = {
        {Thing::link, Where::carrier, kFailed},
        {Thing::dangling_link, Where::carrier, kFailed},
        {Thing::fifo, Where::carrier, kFailed},
        {Thing::directory, Where::carrier, kFailed},
        {Thing::link, Where::temporary_file, kSuccess},
        {Thing::dangling_link, Where::temporary_file, kSuccess},
        {Thing::fifo, Where::temporary_file, kSuccess},
        {Thing::directory, Where::temporary_file, kFailed},
        {Thing::link, Where::file, kFailed},
        {Thing::dangling_link, Where::file, kFailed},
        {Thing::fifo, Where::file, kFailed},
        {Thing::directory, Where::file, kFailed},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "thing " << static_cast<int>(test.thing) << " at " << static_cast<int>(test.where));
        for (const char* path : {kFile.path, kFile.temporary_path, lock_path.c_str(), kVictim, kNowhere})
            sim::remove_path(path);
        if (test.where != Where::carrier) sim::write_file(kFile.path, "old\n");
        sim::write_file(kVictim, "victim line\n");
        chmod(kVictim, 0644);
        const std::string at = path_of(test.where);
        sim::remove_path(at);
        if (test.thing == Thing::link) sim::make_link(at, kVictim);
        if (test.thing == Thing::dangling_link) sim::make_link(at, kNowhere);
        if (test.thing == Thing::fifo) {
            ASSERT_EQ(mkfifo(at.c_str(), 0600), 0);
        }
        if (test.thing == Thing::directory) sim::make_directories(at);
        const struct stat before = lstat_of(at);

        SecondClient client([&] {
            alarm(10);  // a store that waits on a fifo dies here
            reset_last_status();
            EXPECT_EQ(kFile.append("new"), test.status);
            EXPECT_EQ(last_status_code(), test.status == kSuccess ? kSuccess : VOKA_STATUS_FILE_WR_OP_NOT_SUPPORTED);
            if (test.where != Where::file) return;
            EXPECT_EQ(kFile.read(), std::nullopt);
            reset_last_status();
            EXPECT_EQ(kFile.remove(), kFailed);
            EXPECT_EQ(last_status_code(), VOKA_STATUS_FILE_WR_OP_NOT_SUPPORTED);
            EXPECT_EQ(kFile.rewrite(), kFailed);
        });
        EXPECT_EQ(client.wait(), 0);

        EXPECT_EQ(sim::read_file(kVictim), "victim line\n");
        EXPECT_EQ(lstat_of(kVictim).st_mode & ALLPERMS, 0644U);
        EXPECT_FALSE(sim::file_exists(kNowhere));
        if (test.where == Where::carrier) {
            EXPECT_FALSE(sim::file_exists(kFile.path));
        }
        if (test.where == Where::temporary_file) {
            EXPECT_EQ(sim::read_file(kFile.path), test.status == kSuccess ? "old\nnew\n" : "old\n");
        }
        if (test.status == kFailed) {
            // The thing itself is as it was.
            const struct stat after = lstat_of(at);
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_mode, before.st_mode);
        }
    }
    for (const char* path : {kFile.temporary_path, lock_path.c_str()}) sim::remove_path(path);
}

TEST_F(SavedFiles, ARemoveWithoutTheLockDeletesNothingAndSaysSo) {
    sim::write_file(kFile.path, "old\n");
    refuse_locks_of(kFile.path);
    reset_last_status();
    EXPECT_EQ(kFile.remove(), kFailed);
    EXPECT_EQ(last_status_code(), VOKA_STATUS_FILE_WR_OP_NOT_SUPPORTED);
    EXPECT_EQ(sim::read_file(kFile.path), "old\n");
    sim::remove_path(sim::kRefusedLocksFile);
    EXPECT_EQ(kFile.remove(), kSuccess);
    EXPECT_FALSE(sim::file_exists(kFile.path));
}

TEST_F(SavedFiles, AnEditThatChangesNothingCreatesNothing) {
    const auto before = list_directory(kFolder);
    EXPECT_EQ(kFile.edit([](Lines&) { return kSuccess; }), kSuccess);
    EXPECT_EQ(list_directory(kFolder), before);
}

// A missing file's carrier that the refused process made may already be locked by another, so it stays; the next
// lock takes it, and it goes with that one.
TEST_F(SavedFiles, ARefusedLockLeavesTheFolderAsItWasButForAnEmptyCarrier) {
    for (const bool exists : {false, true}) {
        SCOPED_TRACE(exists ? "the file exists" : "the file is missing");
        if (exists) sim::write_file(kFile.path, "old\n");
        refuse_locks_of(kFile.path);
        auto expected = list_directory(kFolder);
        if (!exists) expected.push_back("lines.txt.lock");
        std::vector<SavedFile::Trouble> told;
        const auto add = [](Lines& content) {
            content.push_back("new");
            return kSuccess;
        };
        EXPECT_EQ(kFile.edit(add, [&](SavedFile::Trouble trouble) { told.push_back(trouble); }), kFailed);
        EXPECT_EQ(told, std::vector{SavedFile::Trouble::unlocked});
        EXPECT_EQ(list_directory(kFolder), expected);
        EXPECT_EQ(sim::read_file(kFile.lock_path()), "");
        sim::remove_path(sim::kRefusedLocksFile);
        EXPECT_EQ(kFile.edit([](Lines&) { return kSuccess; }), kSuccess);
        EXPECT_FALSE(sim::file_exists(kFile.lock_path()));
    }
}

// A holds the missing file's lock, M is refused it, B waits for A: M must not take A's carrier away, or B would lock
// a new one and hold the file at the same time as A, and one of the two lines would be lost.
TEST_F(SavedFiles, ARefusedLockLeavesTheCarrierThatAnotherProcessHolds) {
    constexpr char kHeld[] = "/tmp/a-holds";
    constexpr char kGo[] = "/tmp/a-goes-on";
    constexpr char kDone[] = "/tmp/b-done";
    const auto wait_for = [](const char* path) {
        while (!sim::file_exists(path)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    SecondClient a([&] {
        EXPECT_EQ(kFile.edit([&](Lines& content) {
            sim::write_file(kHeld, "");
            wait_for(kGo);
            content.push_back("line of A");
            return kSuccess;
        }),
                  kSuccess);
    });
    wait_for(kHeld);
    refuse_locks_of(kFile.path);
    SecondClient m([] { EXPECT_EQ(kFile.append("line of M"), kFailed); });
    EXPECT_EQ(m.wait(), 0);
    sim::remove_path(sim::kRefusedLocksFile);

    SecondClient b([&] {
        EXPECT_EQ(kFile.append("line of B"), kSuccess);
        sim::write_file(kDone, "");
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(sim::file_exists(kDone)) << "B edited while A held the lock";
    sim::write_file(kGo, "");
    EXPECT_EQ(a.wait(), 0);
    EXPECT_EQ(b.wait(), 0);
    EXPECT_EQ(kFile.read(), (Lines{"line of A", "line of B"}));
    EXPECT_FALSE(sim::file_exists(kFile.lock_path()));
}

TEST_F(SavedFiles, AMissingFileStaysMissingWhileAnotherProcessHoldsItsLock) {
    constexpr char kHeld[] = "/tmp/lock-held";
    constexpr char kDone[] = "/tmp/reader-done";
    const auto wait_for = [](const char* path) {
        while (!sim::file_exists(path)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    // One edit changes nothing, the other fails: either way the file must never have been there.
    for (const Status outcome : {kSuccess, kFailed}) {
        sim::remove_path(kHeld);
        sim::remove_path(kDone);
        SecondClient holder([&] {
            const auto hold = [&](Lines&) {
                sim::write_file(kHeld, "");
                wait_for(kDone);
                return outcome;
            };
            EXPECT_EQ(kFile.edit(hold), outcome);
        });
        wait_for(kHeld);
        EXPECT_FALSE(sim::file_exists(kFile.path));
        EXPECT_EQ(kFile.read(), std::nullopt);
        sim::write_file(kDone, "");
        EXPECT_EQ(holder.wait(), 0);
        EXPECT_FALSE(sim::file_exists(kFile.path));
        EXPECT_FALSE(sim::file_exists(kFile.lock_path()));
    }
}

TEST_F(SavedFiles, ProcessesThatChangeOneFileNeverHoldItsLockTogether) {
    constexpr char kInside[] = "/tmp/inside-the-lock";
    const auto state = [] {
        const auto text = read_file(kFile.path);
        return text ? "+" + *text : std::string("-");
    };
    std::list<SecondClient> clients;
    for (int id = 0; id < 4; ++id) {
        clients.emplace_back([&, id] {
            std::mt19937 random(id);
            int overlaps = 0;
            int empty = 0;
            for (int i = 0; i < 1500; ++i) {
                const unsigned what = random() % 10;
                // Nobody else is inside, and nobody else changes, makes or removes the file, while this one is.
                const auto inside = [&](Lines& content) {
                    const int marker = open(kInside, O_CREAT | O_EXCL | O_WRONLY, 0600);
                    const std::string seen = state();
                    if (random() % 4 == 0) std::this_thread::sleep_for(std::chrono::microseconds(random() % 200));
                    if (marker < 0 || state() != seen) ++overlaps;
                    if (marker >= 0) {
                        close(marker);
                        unlink(kInside);
                    }
                    if (what < 4) content.push_back(std::to_string(id) + "-" + std::to_string(i));
                    return what == 4 ? kFailed : kSuccess;
                };
                // No step here leaves the file without lines: an empty one would be a missing one that a lock made.
                if (state() == "+") ++empty;
                if (what < 7) {
                    static_cast<void>(kFile.edit(inside));
                } else if (what == 7) {
                    static_cast<void>(kFile.remove());
                } else {
                    static_cast<void>(kFile.rewrite());
                }
                if (i % 500 == 250) {
                    // One killed at any step, with or without the lock, leaves at most an empty lock file.
                    kill_after(std::chrono::microseconds(random() % 2000),
                               [] { static_cast<void>(kFile.append("killed")); });
                }
            }
            EXPECT_EQ(overlaps, 0) << "client " << id;
            EXPECT_EQ(empty, 0) << "client " << id;
        });
    }
    for (SecondClient& client : clients) EXPECT_EQ(client.wait(), 0);
    ASSERT_EQ(kFile.remove(), kSuccess);
    ASSERT_EQ(kFile.edit([](Lines&) { return kFailed; }), kFailed);
    EXPECT_FALSE(sim::file_exists(kFile.lock_path()));
    EXPECT_FALSE(sim::file_exists(kFile.temporary_path));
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
    ASSERT_EQ(kFile.remove(), kSuccess);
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
    ASSERT_EQ(kFile.remove(), kSuccess);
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
    ASSERT_EQ(kFile.remove(), kSuccess);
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
        {"ours dropped the last, theirs changed the one before it", "a\nb\n", erase_at(1), set_at(0, "A"), "A\nb\n"},
        {"ours dropped two, theirs changed the one before them", "a\nb\nc\nd\n", both(erase_at(1), erase_at(1)),
         set_at(0, "A"), "A\nb\nc\nd\n"},
        {"ours dropped one, theirs removed the one before it", "a\nb\nc\n", erase_at(1), erase_at(0), "b\nc\n"},
        {"ours dropped one, theirs changed the lines around it", "a\nb\nc\n", erase_at(1),
         both(set_at(0, "A"), set_at(1, "C")), "A\nb\nC\n"},
        {"ours appended, theirs took it away, no final line feed", "a\nb", append("x"), erase_at(2), "a\nb"},
        {"ours dropped the last without line feed, theirs changed the first", "a\nb", erase_at(1), set_at(0, "A"),
         "A\nb"},
        {"ours changed the last without line feed, theirs appended", "a\nb", set_at(1, "B"), append("c"), "a\nb\nc\n"},
        {"ours made the file, theirs emptied it", std::nullopt, append("x"), erase_at(0), std::nullopt},
        {"ours made the file, theirs added", std::nullopt, append("x"), append("y"), "y\n"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ASSERT_EQ(kFile.remove(), kSuccess);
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

/// Lines and a final line feed, as a file holds them.
std::string text_of(const Lines& lines, bool unfinished) {
    std::string text;
    for (const std::string& line : lines) text += line + '\n';
    if (unfinished && !text.empty()) text.pop_back();
    return text;
}

/// The store's promise, on random edits. Nobody else writing, a put-back gives the old bytes. When another writer
/// changed lines that the edit left alone, or added some, the put-back keeps every line of the other's and drops
/// every line of the edit's, brings back every line that the edit took away, keeps the old lines (and the other's
/// versions of them) in their old order, and ends without a line feed only where the line that ends it had none.
TEST_F(SavedFiles, APutBackKeepsItsPromiseOnRandomEdits) {
    std::mt19937 random(22);
    const auto below = [&](std::size_t limit) { return static_cast<std::size_t>(random() % limit); };
    int fresh = 0;
    const auto edit_randomly = [&](Lines& lines) {
        for (std::size_t ops = 1 + below(3); ops > 0; --ops) {
            const std::size_t kind = below(3);
            if (kind == 0 && !lines.empty())
                lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(below(lines.size())));
            if (kind == 1 && !lines.empty()) lines[below(lines.size())] = "e" + std::to_string(fresh++);
            if (kind == 2)
                lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(below(lines.size() + 1)),
                             "a" + std::to_string(fresh++));
        }
    };
    const auto put_back_after = [&](const Lines& ours, const std::function<void()>& others) {
        SavedFile::Before before;
        EXPECT_EQ(kFile.edit(
                      [&](Lines& content) {
                          content = ours;
                          return kSuccess;
                      },
                      {}, &before),
                  kSuccess);
        if (others) others();
        EXPECT_EQ(kFile.put_back(before), kSuccess);
        return sim::read_file(kFile.path);
    };

    const char* const kAnyLine[] = {"x", "y", "", "z\r"};
    for (int round = 0; round < 300; ++round) {
        Lines old(below(6));
        for (std::string& line : old) line = kAnyLine[below(std::size(kAnyLine))];
        const std::string old_text = text_of(old, below(2) == 0);
        Lines ours = old;
        edit_randomly(ours);
        if (ours == old) continue;
        SCOPED_TRACE("nobody else, old " + printable(old_text) + ", ours " + printable(text_of(ours, false)));
        sim::write_file(kFile.path, old_text);
        EXPECT_EQ(put_back_after(ours, {}), old_text);
    }

    int merges = 0;
    for (int round = 0; round < 600; ++round) {
        Lines old(below(7));
        for (std::size_t i = 0; i < old.size(); ++i) old[i] = "o" + std::to_string(i);
        const bool old_unfinished = below(2) == 0;
        Lines ours = old;
        edit_randomly(ours);
        if (ours == old) continue;

        // The other touches lines that the edit left as they were, or adds lines, never two places side by side:
        // the store cannot tell which of two neighbours the other changed and which it removed.
        Lines theirs;
        std::map<std::string, std::size_t> version_of;  // the other's changed lines, by the old line they stood for
        for (std::size_t j = 0; j < ours.size(); ++j) {
            const bool untouched = std::ranges::find(old, ours[j]) != old.end();
            const std::size_t kind = j % 2 == 0 ? below(5) : 4;
            if (kind == 0) theirs.push_back("n" + std::to_string(fresh++));
            if (kind == 1 && untouched) continue;  // removed
            if (kind == 2 && untouched) {
                version_of["c" + std::to_string(fresh)] = std::stoul(ours[j].substr(1));
                theirs.push_back("c" + std::to_string(fresh++));
                continue;
            }
            theirs.push_back(ours[j]);
        }
        if (below(3) == 0) theirs.push_back("n" + std::to_string(fresh++));
        const bool through_the_store = below(2) == 0;
        const bool theirs_unfinished = !through_the_store && below(2) == 0;

        SCOPED_TRACE("old " + printable(text_of(old, old_unfinished)) + ", ours " + printable(text_of(ours, false)) +
                     ", theirs " + printable(text_of(theirs, theirs_unfinished)));
        sim::write_file(kFile.path, text_of(old, old_unfinished));
        const std::string result = put_back_after(ours, [&] {
            if (through_the_store) {
                EXPECT_EQ(kFile.edit([&](Lines& content) {
                    content = theirs;
                    return kSuccess;
                }),
                          kSuccess);
            } else {
                sim::write_file(kFile.path, text_of(theirs, theirs_unfinished));
            }
        });
        if (theirs == ours && !theirs_unfinished) {
            EXPECT_EQ(result, text_of(old, old_unfinished));
            continue;
        }

        ++merges;
        const auto views = lines(result);
        const Lines merged(views.begin(), views.end());
        const auto has = [](const Lines& content, const std::string& line) {
            return std::ranges::find(content, line) != content.end();
        };
        Lines expected;  // as a set: the other's lines but the edit's, and every line that the edit took away
        for (const std::string& line : theirs) {
            if (!has(ours, line) || has(old, line)) expected.push_back(line);
        }
        for (const std::string& line : old) {
            if (!has(ours, line)) expected.push_back(line);
        }
        EXPECT_TRUE(std::ranges::is_permutation(merged, expected)) << printable(result);

        Lines kept_of_theirs;  // in the order that the other left them
        std::ranges::copy_if(merged, std::back_inserter(kept_of_theirs),
                             [&](const std::string& line) { return has(theirs, line); });
        Lines theirs_kept;
        std::ranges::copy_if(theirs, std::back_inserter(theirs_kept),
                             [&](const std::string& line) { return has(merged, line); });
        EXPECT_EQ(kept_of_theirs, theirs_kept) << printable(result);

        std::vector<std::size_t> old_order;
        for (const std::string& line : merged) {
            if (line.starts_with("o")) old_order.push_back(std::stoul(line.substr(1)));
            if (version_of.contains(line)) old_order.push_back(version_of[line]);
        }
        EXPECT_TRUE(std::ranges::is_sorted(old_order)) << printable(result);

        if (!merged.empty()) {
            const auto ends = [&](const Lines& content, bool lacks_line_feed) {
                return lacks_line_feed && !content.empty() && merged.back() == content.back();
            };
            const bool unfinished = ends(old, old_unfinished) || ends(theirs, theirs_unfinished);
            EXPECT_EQ(result.back() != '\n', unfinished) << printable(result);
        }
    }
    EXPECT_GT(merges, 300) << "most rounds merge";
}

// Thousands of saved lines, of which the edit and the other writer each changed one or two, far apart: the put-back
// pairs the lines of the versions in time and memory that grow with the length, not with its square.
TEST_F(SavedFiles, APutBackOnThousandsOfLinesIsQuick) {
    using namespace std::chrono_literals;
    constexpr int kLines = 10'000;
    std::string old_content;
    for (int i = 0; i < kLines; ++i) old_content += format("node.name=iqn.2000-01.test:array.disk%05d\n", i);
    sim::write_file(kFile.path, old_content);
    SavedFile::Before before;
    ASSERT_EQ(kFile.edit(
                  [](Lines& content) {
                      content.erase(content.begin() + kLines / 2);
                      return kSuccess;
                  },
                  {}, &before),
              kSuccess);
    ASSERT_EQ(kFile.edit([](Lines& content) {
        content.front() = "first";
        content.push_back("last");
        return kSuccess;
    }),
              kSuccess);

    const auto began = std::chrono::steady_clock::now();
    EXPECT_EQ(kFile.put_back(before), kSuccess);
    EXPECT_LT(std::chrono::steady_clock::now() - began, 1s);
    const std::size_t first_line = old_content.find('\n') + 1;
    EXPECT_EQ(sim::read_file(kFile.path), "first\n" + old_content.substr(first_line) + "last\n");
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

namespace voka::test {
namespace {

// The store attacked.
class SavedFileAttacks : public SavedFiles {
protected:
    /// The file's bytes and inode; nothing when it is missing.
    struct State {
        std::optional<std::string> bytes;
        ino_t inode = 0;
        mode_t mode = 0;
    };
    static State state() {
        struct stat facts {};
        if (lstat(kFile.path, &facts) != 0) return {};
        return {read_file(kFile.path), facts.st_ino, facts.st_mode & ALLPERMS};
    }

    /// Leaves the folder with the file alone, holding `bytes`, or without it.
    static void lay(const std::optional<std::string>& bytes) {
        for (const std::string& path : {std::string(kFile.path), std::string(kFile.temporary_path), kFile.lock_path()})
            sim::remove_path(path);
        if (!bytes) return;
        sim::write_file(kFile.path, *bytes);
        chmod(kFile.path, 0600);
    }
};

Status add_line(const std::string& line) {
    return kFile.edit([&](Lines& content) {
        content.push_back(line);
        return kSuccess;
    });
}

/// One operation of the store, from a laid file to the file that it makes when it lands.
struct Operation {
    const char* name;
    std::optional<std::string> old_bytes;
    std::optional<std::string> new_bytes;
    std::function<void()> prepare;  ///< unrefused, before the operation
    std::function<Status()> run;
    bool sets_status = true;  ///< whether a failure leaves 319 as the last status
    bool rewrites = false;    ///< whether it lands as a new file of the same bytes
};

/// What is left in the folder takes nothing from the next calls, which work and tidy up: an empty carrier that the
/// lock could not take away goes with the next lock of the missing file.
void expect_next_calls_work(const std::vector<std::string>& folder, const Operation& operation) {
    EXPECT_EQ(add_line("next"), kSuccess);
    EXPECT_EQ(kFile.read().value_or(Lines{"none"}).back(), "next");
    EXPECT_EQ(kFile.remove(), kSuccess);
    EXPECT_EQ(add_line("again"), kSuccess);
    EXPECT_EQ(kFile.read(), Lines{"again"});
    struct stat facts {};
    EXPECT_EQ(stat(kFile.path, &facts), 0);
    EXPECT_EQ(facts.st_mode & ALLPERMS, 0600U);
    auto expected = folder;
    if (!operation.old_bytes) expected.push_back("lines.txt");
    std::ranges::sort(expected);
    EXPECT_EQ(list_directory(kFolder), expected);
}

// Every call that each operation makes is refused in turn, and a process is killed as each comes: the file is then
// the old one or the new one, the result says which, and the next call finds nothing in its way.
TEST_F(SavedFileAttacks, EachRefusedCallLeavesTheOldFileOrTheNewAndSaysWhich) {
    SavedFile::Before before;
    const auto edited = [&](const std::function<void(Lines&)>& change) {
        return [&, change] {
            before = {};
            ASSERT_EQ(kFile.edit(
                          [&](Lines& content) {
                              change(content);
                              return kSuccess;
                          },
                          {}, &before),
                      kSuccess);
        };
    };
    const Operation operations[] = {
        {"edit", "old\n", "old\nnew\n", {}, [] { return add_line("new"); }},
        {"edit of a missing file", std::nullopt, "new\n", {}, [] { return add_line("new"); }},
        {"append", "old\nlast", "old\nlast\nnew\n", {}, [] { return kFile.append("new"); }},
        {"rewrite", "old\nlast", "old\nlast", {}, [] { return kFile.rewrite(); }, true, true},
        {"rewrite of a missing file", std::nullopt, std::nullopt, {}, [] { return kFile.rewrite(); }},
        {"write", "old\n", "whole\n", {}, [] { return kFile.write("whole\n") ? kSuccess : kFailed; }, false},
        {"remove", "old\n", std::nullopt, {}, [] { return kFile.remove(); }},
        {"put_back", "old\nnew\n", "old\n", edited([](Lines& content) { content.push_back("new"); }),
         [&] { return kFile.put_back(before); }},
        {"put_back of a made file", "new\n", std::nullopt, edited([](Lines& content) { content = {"new"}; }),
         [&] { return kFile.put_back(before); }},
        {"read", "old\n", "old\n", {}, [] { return kFile.read() == Lines{"old"} ? kSuccess : kFailed; }, false},
    };
    for (const Operation& operation : operations) {
        // The put-backs start from the file before their edit.
        const auto laid = [&] {
            if (!operation.prepare) return lay(operation.old_bytes);
            lay(operation.name == std::string("put_back") ? std::optional<std::string>("old\n") : std::nullopt);
            operation.prepare();
        };
        laid();
        plan_calls(kFolder);
        ASSERT_EQ(operation.run(), kSuccess) << operation.name;
        const std::vector<std::string> calls = planned_calls();
        behave();
        ASSERT_FALSE(calls.empty()) << operation.name;
        for (std::size_t nth = 1; nth <= calls.size(); ++nth) {
            SCOPED_TRACE(::testing::Message() << operation.name << ", " << calls[nth - 1] << " (call " << nth << ")");
            laid();
            const State old_state = state();
            const auto folder = list_directory(kFolder);
            plan_calls(kFolder, nth);
            reset_last_status();
            const Status result = operation.run();
            const Status status = last_status_code();
            behave();

            const State now = state();
            if (now.bytes) {
                EXPECT_EQ(now.mode, 0600U);
            }
            if (result == kSuccess) {
                EXPECT_EQ(now.bytes, operation.new_bytes);
                // A rewrite lands as a new file of the same bytes.
                if (operation.rewrites) {
                    EXPECT_NE(now.inode, old_state.inode);
                }
            } else {
                EXPECT_EQ(now.bytes, old_state.bytes) << "a change landed, and failed";
                EXPECT_EQ(now.inode, old_state.inode);
                EXPECT_EQ(result, kFailed);
                // The store says why it could not write; an unreadable file is its caller's to tell of.
                if (operation.sets_status && !calls[nth - 1].starts_with("read ")) {
                    EXPECT_EQ(status, VOKA_STATUS_FILE_WR_OP_NOT_SUPPORTED);
                }
            }
            expect_next_calls_work(folder, operation);

            // A process killed as the call comes leaves the old file or the new, and nothing in the way either.
            laid();
            SecondClient killed([&] {
                plan_calls(kFolder, nth, [] { raise(SIGKILL); });
                static_cast<void>(operation.run());
            });
            EXPECT_EQ(killed.wait(), 128 + SIGKILL);
            const State left = state();
            EXPECT_TRUE(left.bytes == old_state.bytes || left.bytes == operation.new_bytes)
                << "the file holds " << left.bytes.value_or("nothing");
            if (left.bytes) {
                EXPECT_EQ(left.mode, 0600U);
            }
            expect_next_calls_work(folder, operation);
        }
    }
}

enum class Thing { link, dangling_link, fifo, directory };

constexpr char kVictim[] = "/tmp/victim";
constexpr char kNowhere[] = "/tmp/nowhere";

/// Puts the thing at `path`, in place of what was there.
void plant(Thing thing, const std::string& path) {
    sim::remove_path(path);
    if (thing == Thing::link) sim::make_link(path, kVictim);
    if (thing == Thing::dangling_link) sim::make_link(path, kNowhere);
    if (thing == Thing::fifo) {
        EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
    }
    if (thing == Thing::directory) sim::make_directories(path);
}

const char* name_of(Thing thing) {
    switch (thing) {
    case Thing::link: return "a link";
    case Thing::dangling_link: return "a dangling link";
    case Thing::fifo: return "a fifo";
    case Thing::directory: return "a directory";
    }
    return "";
}

/// A failure leaves the status that says that the file could not be written.
void expect_said(Status result) {
    if (result != kSuccess) {
        EXPECT_EQ(last_status_code(), VOKA_STATUS_FILE_WR_OP_NOT_SUPPORTED);
    }
}

/// Outside the folder nothing changed.
void expect_victim_intact() {
    EXPECT_EQ(sim::read_file(kVictim), "victim line\n");
    struct stat facts {};
    EXPECT_EQ(lstat(kVictim, &facts), 0);
    EXPECT_EQ(facts.st_mode & ALLPERMS, 0644U);
    EXPECT_FALSE(sim::file_exists(kNowhere));
}

// A link, a fifo or a directory put in place of the file, its carrier or its temporary file before any call of an
// operation: nothing outside the folder changes, nothing waits, and a failure says why.
TEST_F(SavedFileAttacks, ThingsPutAtThePathsOfTheStoreBetweenTwoCallsAreNeitherFollowedNorWaitedOn) {
    SavedFile::Before before;
    const auto edit_then_put_back = [&](const std::optional<std::string>& laid) {
        lay(laid);
        before = {};
        EXPECT_EQ(kFile.edit(
                      [](Lines& content) {
                          content.push_back("new");
                          return kSuccess;
                      },
                      {}, &before),
                  kSuccess);
    };
    struct Run {
        const char* name;
        std::function<void()> lay;
        std::function<Status()> run;
        bool sets_status = true;
    };
    const Run runs[] = {
        {"edit", [] { lay("old\n"); }, [] { return add_line("new"); }},
        {"edit of a missing file", [] { lay(std::nullopt); }, [] { return add_line("new"); }},
        {"rewrite", [] { lay("old\n"); }, [] { return kFile.rewrite(); }},
        {"rewrite of a missing file", [] { lay(std::nullopt); }, [] { return kFile.rewrite(); }},
        {"write", [] { lay("old\n"); }, [] { return kFile.write("whole\n") ? kSuccess : kFailed; }, false},
        {"remove", [] { lay("old\n"); }, [] { return kFile.remove(); }},
        {"put_back", [&] { edit_then_put_back("old\n"); }, [&] { return kFile.put_back(before); }},
        {"put_back of a made file", [&] { edit_then_put_back(std::nullopt); }, [&] { return kFile.put_back(before); }},
        {"read", [] { lay("old\n"); }, [] { return kFile.read() ? kSuccess : kFailed; }, false},
    };
    const std::string paths[] = {kFile.path, kFile.lock_path(), kFile.temporary_path};
    sim::write_file(kVictim, "victim line\n");
    chmod(kVictim, 0644);
    for (const Run& run : runs) {
        run.lay();
        plan_calls(kFolder);
        ASSERT_EQ(run.run(), kSuccess) << run.name;
        const std::size_t calls = planned_calls().size();
        behave();
        // One client tries them all, since a store that waits on a fifo would hang the test.
        SecondClient client([&] {
            for (const std::string& path : paths) {
                for (const Thing thing : {Thing::link, Thing::dangling_link, Thing::fifo, Thing::directory}) {
                    for (std::size_t nth = 1; nth <= calls; ++nth) {
                        SCOPED_TRACE(::testing::Message()
                                     << run.name << ", " << name_of(thing) << " at " << path << " before call " << nth);
                        run.lay();
                        alarm(10);  // a store that waits dies here
                        plan_calls(kFolder, nth, [&] { plant(thing, path); });
                        reset_last_status();
                        const Status result = run.run();
                        const Status status = last_status_code();
                        sim::shim::end_plan();
                        if (result != kSuccess && run.sets_status) {
                            EXPECT_EQ(status, VOKA_STATUS_FILE_WR_OP_NOT_SUPPORTED);
                        }
                        // The first call opens the file, which is then no regular file.
                        if (nth == 1 && &path == &paths[0] && run.name == std::string("edit")) {
                            EXPECT_EQ(result, kFailed);
                        }
                        expect_victim_intact();
                        for (const std::string& other : paths) sim::remove_path(other);
                        EXPECT_EQ(add_line("next"), kSuccess);
                        EXPECT_EQ(kFile.read(), Lines{"next"});
                    }
                }
            }
        });
        EXPECT_EQ(client.wait(), 0) << run.name;
    }
}

// Three processes change one file at once: one removes and makes it again now and then, each edits, appends,
// rewrites and puts back, and now and then a fourth is killed at a random instant. No two hold the lock together, no
// committed line goes but with a removal, no reader sees an empty file, and no carrier that a killed one left blocks.
TEST_F(SavedFileAttacks, ThreeProcessesOnOneFileLoseNoLineWhileItGoesAndComesBack) {
    constexpr char kInside[] = "/tmp/inside-the-lock";
    constexpr int kRounds = 3000;
    const auto started = std::chrono::steady_clock::now();
    std::list<SecondClient> clients;
    for (int id = 0; id < 3; ++id) {
        clients.emplace_back([&, id] {
            alarm(50);  // a lock that blocks for good ends the test here
            std::mt19937 random(id + 7);
            int overlaps = 0;
            int empty = 0;
            int lost = 0;
            int epoch = 0;
            // The lines that this one committed, with the mark of the file's making that they were written under.
            std::map<std::string, std::string> committed;
            const auto mark_of = [](const Lines& content) {
                return !content.empty() && content.front().starts_with("epoch ") ? content.front() : std::string();
            };
            const auto check = [&](const Lines& content) {
                const std::string mark = mark_of(content);
                for (const auto& [line, written_under] : committed) {
                    if (!mark.empty() && written_under == mark && std::ranges::find(content, line) == content.end())
                        ++lost;
                }
            };
            for (int i = 0; i < kRounds; ++i) {
                const std::string line = std::to_string(id) + "-" + std::to_string(i);
                std::string mark;
                const auto inside = [&](Lines& content) {
                    const int marker = open(kInside, O_CREAT | O_EXCL | O_WRONLY, 0600);
                    if (marker < 0) ++overlaps;
                    if (random() % 4 == 0) std::this_thread::sleep_for(std::chrono::microseconds(random() % 300));
                    check(content);
                    content.push_back(line);
                    mark = mark_of(content);
                    if (marker >= 0) {
                        close(marker);
                        unlink(kInside);
                    }
                    return kSuccess;
                };
                const auto seen = kFile.read();
                if (seen && seen->empty()) ++empty;
                const unsigned what = random() % 10;
                if (id == 0 && what == 0) {
                    // The file goes, and comes back with a new mark in front of what others put in it meanwhile.
                    EXPECT_EQ(kFile.remove(), kSuccess);
                    const std::string made = "epoch " + std::to_string(++epoch);
                    EXPECT_EQ(kFile.edit([&](Lines& content) {
                        content.insert(content.begin(), made);
                        return kSuccess;
                    }),
                              kSuccess);
                } else if (what < 5) {
                    EXPECT_EQ(kFile.edit(inside), kSuccess);
                    committed[line] = mark;
                } else if (what < 7) {
                    SavedFile::Before before;
                    EXPECT_EQ(kFile.edit(inside, {}, &before), kSuccess);
                    EXPECT_EQ(kFile.put_back(before), kSuccess);
                    const auto after = kFile.read();
                    if (after && std::ranges::find(*after, line) != after->end()) ++lost;  // it stayed
                } else if (what < 9) {
                    EXPECT_EQ(kFile.rewrite(), kSuccess);
                } else {
                    EXPECT_EQ(kFile.append(line), kSuccess);
                }
                if (i % 40 == 20) {
                    // One killed at any step, with or without the lock, leaves at most an empty carrier.
                    kill_after(std::chrono::microseconds(random() % 3000),
                               [] { static_cast<void>(kFile.append("killed")); });
                }
            }
            EXPECT_EQ(overlaps, 0) << "client " << id;
            EXPECT_EQ(empty, 0) << "client " << id;
            EXPECT_EQ(lost, 0) << "client " << id;
        });
    }
    for (SecondClient& client : clients) EXPECT_EQ(client.wait(), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(60));
    ASSERT_EQ(kFile.remove(), kSuccess);
    ASSERT_EQ(add_line("last"), kSuccess);
    EXPECT_EQ(list_directory(kFolder), std::vector<std::string>{"lines.txt"});
}

// While one process holds the lock and another waits for it, a third puts a thing at a path of the store: neither
// follows it nor waits on it for good, and a failure says why.
TEST_F(SavedFileAttacks, AThingPutInPlaceWhileAProcessWaitsForTheLockIsNeitherFollowedNorWaitedOn) {
    constexpr char kHeld[] = "/tmp/a-holds";
    constexpr char kGo[] = "/tmp/a-goes-on";
    const auto wait_for = [](const char* path) {
        while (!sim::file_exists(path)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    const std::string paths[] = {kFile.path, kFile.lock_path(), kFile.temporary_path};
    sim::write_file(kVictim, "victim line\n");
    chmod(kVictim, 0644);
    // The holder's change lands, or it changes nothing, and leaves the thing where it was put.
    for (const auto& [exists, lands] : {std::pair{true, true}, {true, false}, {false, true}, {false, false}}) {
        for (const std::string& path : paths) {
            for (const Thing thing : {Thing::link, Thing::dangling_link, Thing::fifo, Thing::directory}) {
                SCOPED_TRACE(::testing::Message() << (exists ? "a file, " : "no file, ") << name_of(thing) << " at "
                                                  << path << (lands ? ", a change" : ", no change"));
                lay(exists ? std::optional<std::string>("old\n") : std::nullopt);
                for (const char* flag : {kHeld, kGo}) sim::remove_path(flag);
                const auto edit = [&](const char* line) {
                    alarm(10);  // a store that waits for good dies here
                    reset_last_status();
                    expect_said(add_line(line));
                };
                SecondClient holder([&] {
                    alarm(10);
                    reset_last_status();
                    const Status result = kFile.edit([&](Lines& content) {
                        sim::write_file(kHeld, "");
                        wait_for(kGo);
                        if (lands) content.push_back("line of A");
                        return kSuccess;
                    });
                    expect_said(result);
                });
                wait_for(kHeld);
                SecondClient waiter([&] { edit("line of B"); });
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
                plant(thing, path);
                sim::write_file(kGo, "");
                EXPECT_EQ(holder.wait(), 0);
                EXPECT_EQ(waiter.wait(), 0);
                expect_victim_intact();
                for (const std::string& other : paths) sim::remove_path(other);
                EXPECT_EQ(add_line("next"), kSuccess);
                EXPECT_EQ(kFile.read(), Lines{"next"});
            }
        }
    }
}

}  // namespace
}  // namespace voka::test
