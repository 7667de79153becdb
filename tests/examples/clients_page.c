/* Runs the code of docs/clients.md as a daemon would, on the simulated host "vx3". Prints each step, and fails with
 * the first that does not do what the page says.  clients_page [add TARGET | delete NUMBER] */

#include "clients_code.c"

#include <fcntl.h>
#include <poll.h>
#include <semaphore.h>
#include <sys/wait.h>

static const char* const kInitiator = "Tarvex0/iSCSIPhysicalHBA0/LogicalHBA0";
static const char* const kSaved = "/var/opt/daemon.conf"; /* a private folder of the simulated host */
/* argv[0], kept so that run_elsewhere() can pass it on when it executes this same binary again. */
static const char* program;

/* Leaves the process at the first failure, so a later step can count on what the earlier ones set
   up. */
static void expect(int holds, const char* step) {
    printf("%s: %s\n", holds ? "ok" : "FAILED", step);
    if (!holds) exit(EXIT_FAILURE);
}

/* Whether the initiator has the group `name`. */
static int exists(const char* name) {
    char path[VOKA_VALUE_SIZE];
    snprintf(path, sizeof path, "%s/%s", kInitiator, name);
    /* find() gives a tag that is zero or more, or a negative value when nothing of that type has
       the path. */
    return find(path, NODE_TYPE_GROUP) >= 0;
}

/* Returns how many groups the action made. */
static int add_target(const char* name, outcome* out) {
    char path[VOKA_VALUE_SIZE];
    snprintf(path, sizeof path, "%s/AddTarget", kInitiator);
    /* The entries that are not named are null, which leaves those parameters out. */
    const char* const given[VOKA_MAX_PARAMS] = {name, "192.0.2.10"};
    return run(path, given, out, NULL, 0);
}

/* Another process: a client that adds a target, or deletes the target of that number, and goes. */
static int change_elsewhere(const char* change, const char* target) {
    /* A new process has no client yet, so it needs a start and a stop of its own around the
       action. */
    VOKA_status_t started;
    if (!client_starts(&started)) return EXIT_FAILURE;
    outcome out;
    if (strcmp(change, "add") == 0) {
        add_target(target, &out);
    } else {
        char path[VOKA_VALUE_SIZE];
        snprintf(path, sizeof path, "%s/DeleteTarget", kInitiator);
        const char* const given[VOKA_MAX_PARAMS] = {target};
        run(path, given, &out, NULL, 0);
    }
    client_stops();
    /* out was filled before the stop, so it can still be read here. The exit status is all that
       run_elsewhere() learns of the action. */
    return out.result == VOKA_STATUS_SUCCESS ? EXIT_SUCCESS : EXIT_FAILURE;
}

/* Runs main() again with two arguments, which leads to change_elsewhere(). The exec gives the
   child a fresh image, so it shares none of this process's tree. Returns the child's exit status,
   127 if the exec failed, or -1 if there was no child or a signal ended it. */
static int run_elsewhere(const char* change, const char* target) {
    const pid_t child = fork();
    if (child == 0) {
        execl("/proc/self/exe", program, change, target, (char*)NULL);
        /* _exit() and not exit(), because the child has a copy of the parent's stdio buffers and
           would print their content a second time. */
        _exit(127);
    }
    int status = 0;
    /* child > 0 has to be tested first: after a failed fork, waitpid(-1) would wait for any child,
       such as one that holds a semaphore. */
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/* A process that holds a semaphore, as a start or an action that takes long does, until `release` is written to or
 * `milliseconds` (unless -1) have passed. */
static pid_t hold_lock(const char* name, int* release, int milliseconds) {
    /* The child reports through `taken` that it has the semaphore; the parent ends the wait
       through `ended`. */
    int taken[2], ended[2];
    if (pipe(taken) != 0 || pipe(ended) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        /* The initial value 1 counts only if the semaphore does not exist yet; one that is there
           keeps its value. */
        sem_t* lock = sem_open(name, O_CREAT, 0600, 1);
        char byte = 0;
        /* The byte goes out after sem_wait(), so when the parent's read() returns, the semaphore
           is really held. */
        if (lock == SEM_FAILED || sem_wait(lock) != 0 || write(taken[1], &byte, 1) != 1) _exit(1);
        struct pollfd wake = {.fd = ended[0], .events = POLLIN};
        /* A timeout gives 0 and a written byte gives 1; both go on to sem_post(). With -1 only the
           byte ends the wait. */
        if (poll(&wake, 1, milliseconds) < 0) _exit(1);
        sem_post(lock);
        _exit(0);
    }
    char byte;
    if (child < 0 || read(taken[0], &byte, 1) != 1) return -1;
    *release = ended[1];
    /* The caller has to wait for this child. Its end is the sign that the semaphore has been given
       back. */
    return child;
}

/* Holds the library's mutex over all three calls, so that the tag from find() is used on the same
   tree. The value is asked for by group and property, hence the step to the parent. A missing
   property counts as a mismatch. */
static int reads(const char* path, const char* expected) {
    pthread_mutex_lock(&library);
    const node_tag_t property = find(path, NODE_TYPE_PROPERTY);
    node_tag_t group = VOKA_ROOT_TAG;
    char value[VOKA_VALUE_SIZE] = "";
    const int found = property >= 0 && VOKA_get_parent_tag(property, &group) == VOKA_STATUS_SUCCESS &&
                      VOKA_get_property_val(group, property, value, sizeof value) == VOKA_STATUS_SUCCESS;
    pthread_mutex_unlock(&library);
    return found && strcmp(value, expected) == 0;
}

static int file_is(const char* path, const char* text) {
    char content[1 << 16];
    FILE* file = fopen(path, "r");
    const size_t size = file != NULL ? fread(content, 1, sizeof content, file) : 0;
    if (file != NULL) fclose(file);
    /* Comparing the size first makes a longer or shorter file differ, and keeps memcmp() within
       `text`. A file that cannot be opened never matches, not even an empty text. */
    return file != NULL && size == strlen(text) && memcmp(content, text, size) == 0;
}

/* Looks for one entire line. fgets() keeps the line end, so `line` has to finish with "\n" too. */
static int file_holds(const char* path, const char* line) {
    char text[4096];
    FILE* file = fopen(path, "r");
    int found = 0;
    while (file != NULL && !found && fgets(text, sizeof text, file) != NULL) found = strcmp(text, line) == 0;
    if (file != NULL) fclose(file);
    return found;
}

/* Leaves its first client running. The functions after it work through that client, until saving()
   stops it. */
static void lifecycle(void) {
    VOKA_status_t started;
    expect(client_starts(&started) && started == VOKA_STATUS_SUCCESS, "a first client starts and counts");

    int release = -1;
    const pid_t holder = hold_lock("HCD_VOKA_INIT_LOCK", &release, -1);
    expect(holder > 0, "another process holds the start-up semaphore");
    expect(!client_starts(&started) && started == VOKA_STATUS_ADAPTER_BUSY, "a second start is refused with 14");
    /* The byte sent is the terminator of "". Waiting for the holder's end makes sure that the
       semaphore is free before the next start. */
    expect(write(release, "", 1) == 1 && waitpid(holder, NULL, 0) == holder, "the other process lets go");
    expect(reads("Tarvex0/SerialNumber", "QM24100001"), "the first client still reads the tree");

    expect(client_starts(&started) && started == VOKA_STATUS_SUCCESS, "a second client starts");
    /* Takes the count of clients from two to one, so the tree has to stay. */
    client_stops();
    expect(reads("Tarvex0/SerialNumber", "QM24100001"), "after its stop, the first client still reads the tree");
}

/* `result` tells whether the action worked, `code` why it did not or what there is to note. The
   three steps cover success with no code, failure with one, and success with one. */
static void changes(void) {
    outcome out;
    set_value("VOKADebugLevel", "4", &out);
    expect(out.result == VOKA_STATUS_SUCCESS && out.code == VOKA_STATUS_SUCCESS, "a set succeeds without notice");
    set_value("Tarvex0/SerialNumber", "X", &out);
    expect(out.result == VOKA_STATUS_FAILED && out.code == VOKA_STATUS_READ_ONLY_PROPERTY, "a refused set says why");

    /* The nulls hold the places of two parameters that are left out; only the third is given. */
    const char* const beacon_off[VOKA_MAX_PARAMS] = {NULL, NULL, "Disabled"};
    run("Tarvex0/PortDiscoveryAndConfiguration0/Beacon", beacon_off, &out, NULL, 0);
    expect(out.result == VOKA_STATUS_SUCCESS && out.code != VOKA_STATUS_SUCCESS, "a success can leave a notice");
    printf("    notice %d: %s\n", out.code, out.message);
}

static void dumping(void) {
    const char* const given[VOKA_MAX_PARAMS] = {"/var/opt/core.dump"};
    outcome out;
    run("Tarvex0/RetrieveTessaraCoreDump", given, &out, NULL, 0);
    expect(out.result == VOKA_STATUS_SUCCESS && dump_is_whole("/var/opt/core.dump") == 1,
           "a core dump's record says that it is complete");
    expect(dump_is_whole(kSaved) == -1, "a file without record is no dump");
}

static void new_groups(void) {
    outcome out;
    char path[VOKA_VALUE_SIZE], made[2][VOKA_VALUE_SIZE];
    snprintf(path, sizeof path, "%s/AddTarget", kInitiator);
    const char* const given[VOKA_MAX_PARAMS] = {"iqn.2000-01.test:disk1", "192.0.2.10"};
    const int count = run(path, given, &out, made, 2);
    char target[VOKA_VALUE_SIZE];
    snprintf(target, sizeof target, "%s/Target0", kInitiator);
    /* made[1] is not initialized, so count >= 2 has to be tested before it is read. count is the
       number of groups made and may exceed the two paths that fit. */
    expect(out.result == VOKA_STATUS_SUCCESS && count >= 2 && strcmp(made[0], target) == 0 &&
               find(made[1], NODE_TYPE_GROUP) >= 0,
           "an action names the groups that it made by path");
    printf("    %d groups, the first %s\n", count, made[0]);
}

/* Needs Target0 from new_groups(), so the other process's target becomes Target1. Target1 is still
   in this tree at the end, although it was deleted elsewhere, and saving() builds on that. */
static void refreshing(void) {
    expect(!exists("Target1"), "a target that another process will add is not in this tree");
    expect(run_elsewhere("add", "iqn.2000-01.test:disk0") == EXIT_SUCCESS, "another process adds a target");

    outcome out;
    refresh(kInitiator, &out);
    expect(out.result == VOKA_STATUS_SUCCESS && !exists("Target1"), "a LogicalHBA has no refresh");

    char path[VOKA_VALUE_SIZE];
    snprintf(path, sizeof path, "%s/Discovery/RefreshAvailableTargets", kInitiator);
    const char* const none[VOKA_MAX_PARAMS] = {NULL};
    run(path, none, &out, NULL, 0);
    expect(out.result == VOKA_STATUS_SUCCESS && exists("Target1"),
           "RefreshAvailableTargets shows the other process's target");

    expect(run_elsewhere("delete", "1") == EXIT_SUCCESS, "another process deletes that target");
    run(path, none, &out, NULL, 0);
    expect(out.result == VOKA_STATUS_SUCCESS && exists("Target1"),
           "through the maker's driver, RefreshAvailableTargets keeps a target that another process deleted");

    refresh("Tarvex0/iSCSIPhysicalHBA0/LogicalHBA0/Target0", &out);
    expect(out.result == VOKA_STATUS_SUCCESS, "a target refreshes");
}

static void saving(void) {
    /* The fields are the kind, the group's path, its parent, the action that made it and that
       action's values. new_groups() gave only a name and an address, yet a third value, 3260, is
       recorded. */
    const char group_line[] =
        "GROUP|ROOT/Tarvex0/iSCSIPhysicalHBA0/LogicalHBA0/Target0|ROOT/Tarvex0/iSCSIPhysicalHBA0/"
        "LogicalHBA0|ROOT/Tarvex0/iSCSIPhysicalHBA0/LogicalHBA0/AddTarget|iqn.2000-01.test:disk1|"
        "192.0.2.10|3260\n";
    expect(save_configuration(kSaved) == 0, "the configuration is saved");
    expect(file_holds(kSaved, group_line), "a GROUP line records the added target");
    expect(file_holds(kSaved, "PROPERTY|ROOT/VOKADebugLevel|4\n"), "a PROPERTY line records the level");

    /* One byte less is read than fits, which leaves room for the terminator that file_is() needs
       for strlen(). */
    char former[1 << 16] = "";
    FILE* file = fopen(kSaved, "r");
    if (file != NULL) former[fread(former, 1, sizeof former - 1, file)] = '\0';
    if (file != NULL) fclose(file);
    outcome out;
    /* The file says 4. With 5 set now, a save that wrongly replaced it would leave a different
       text, and file_is() would notice. */
    set_value("VOKADebugLevel", "5", &out);
    int release = -1;
    const pid_t holder = hold_lock("VOKA_ASIC_QM24100001", &release, 3500);
    expect(holder > 0, "another process holds the adapter's semaphore for 3.5 seconds");
    expect(save_configuration(kSaved) == -1 && file_is(kSaved, former),
           "a save that missed a value of the busy adapter keeps the former file");
    /* Nothing is written to `release`: the holder lets go by itself after 3.5 seconds, and the
       next steps need the adapter free. */
    waitpid(holder, NULL, 0);

    /* Differs from the saved 4, so that reading 4 after the replay proves that the replay set it. */
    set_value("VOKADebugLevel", "2", &out);
    /* Ends the client that lifecycle() left running, the last one. */
    client_stops();
    expect(find("Tarvex0", NODE_TYPE_GROUP) < 0, "the last stop takes the tree down");

    VOKA_status_t started;
    expect(client_starts(&started) && started == VOKA_STATUS_SUCCESS, "a new tree is built");
    expect(exists("Target0") && !exists("Target1"), "the library restored its target itself, and only that");
    /* The file records Target0 and Target1. Only Target1 is missing from the new tree; had Target0
       been added again as well, there would be a Target2. */
    expect(restore_configuration(kSaved) == 0, "the saved configuration is replayed");
    expect(reads("VOKADebugLevel", "4"), "the replay set the saved value");
    expect(exists("Target1"), "the replay added again the target that another process had deleted");
    expect(!exists("Target2"), "the replay made no second copy of the target that was there");
    expect(restore_configuration("/var/opt/none.conf") == 0, "a missing file replays nothing");
    client_stops();
}

/* With two arguments this is the child of run_elsewhere(). Otherwise the steps run in an order
   that matters: each relies on the client, level and targets left by those before it. */
int main(int argc, char** argv) {
    program = argv[0];
    if (argc == 3) return change_elsewhere(argv[1], argv[2]);
    lifecycle();
    changes();
    dumping();
    new_groups();
    refreshing();
    saving();
    return EXIT_SUCCESS;
}
