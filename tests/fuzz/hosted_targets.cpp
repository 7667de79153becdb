// A start takes too long to make one for each input. So the library runs on for a while, and the firmware for good:
// a finding here may need some of the inputs before it.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "adapter/profile/configured_file.hpp"
#include "api/guard.hpp"
#include "base/text.hpp"
#include "frame/saved_files.hpp"
#include "fuzz/targets.hpp"
#include "iscsi/saved_settings.hpp"
#include "iscsi/settings/saved_table.hpp"
#include "iscsi/startup.hpp"
#include "sim/machine/files.hpp"
#include "sim/machine/machine.hpp"
#include "sim/machine/namespaces.hpp"
#include "sweep/steps.hpp"
#include "tree/lookup.hpp"
#include "tree/tree.hpp"

namespace voka::fuzz {
namespace {

// count_input() adds one before it divides, so the start made by enter_host() serves 499 inputs,
// and inputs 500, 1000 and so on are the first on a new one.
constexpr unsigned kInputsPerStart = 500;
constexpr SavedFile kSavedFiles[] = {kSavedTargets, kSavedPortals, kSavedLoginOptions, kConfiguredProfiles};
const std::string kInitiator = "Tarvex0/iSCSIPhysicalHBA0/LogicalHBA0";

const test::TreeClient client;

using Stream = std::unique_ptr<FILE, int (*)(FILE*)>;

// Ends the library and starts it again on empty folders. The name is checked first because folders
// under /etc and /var are removed below, which must not happen before sim::boot(). The counter
// must be back at zero after the exit, so a node that an earlier input left behind shows here. The
// folders go between exit and init, so that the new start reads nothing that the old one wrote.
void start_afresh() {
    require(!sim::model().host.name.empty());
    VOKA_exit();
    require(voka_counter == 0);
    for (const char* folder : {"/etc/opt/voka", "/var/opt/quenmar"}) sim::remove_path(folder);
    require(VOKA_init() == kSuccess);
}

/// The library turns an exception into a status at its boundary.
bool succeeds(const test::Outcome& outcome) {
    // These two statuses count as a broken promise. Any other failure is a fair answer to odd
    // input and gives false.
    require(outcome.result != VOKA_STATUS_INSUFFICIENT_MEMORY && outcome.result != VOKA_STATUS_INTERNAL_ERROR);
    return outcome.result == kSuccess;
}

void count_input() {
    static unsigned inputs = 0;
    if (++inputs % kInputsPerStart == 0) start_afresh();
}

/// The step of a start that reads the iSCSI files.
void restore_initiators() {
    const Status status = guarded([] {
        // The initiators that the input before left in the tree go first, so that what is there
        // afterwards comes from the files as they are now.
        for (Node& function : instances(*get_first_instance(*tree().root(), "Tarvex"), "iSCSIPhysicalHBA")) {
            purge_nodes_within(function, "LogicalHBA");
        }
        return VOKA_set_lhba_prop();
    });
    require(status == kSuccess);
}

/// Reads, uses and rewrites the initiator's, a target's and a portal's lines.
void use_iscsi_files() {
    const std::string lhba = kInitiator + "/";
    const std::string portal = lhba + "Discovery/SendTargetPortal0/";
    // The results are dropped here and below: a refused call is no finding, but succeeds() still
    // throws for the two statuses that it does not accept.
    if (client.exists(portal + "DiscoverTargets")) succeeds(client.run(portal + "DiscoverTargets"));
    succeeds(client.refresh(kInitiator));

    for (const std::string& options : {lhba + "InitiatorLoginOptions/", lhba + "Target0/TargetLoginOptions/",
                                       portal + "SendTargetPortalLoginOptions/"}) {
        // Target0 and SendTargetPortal0 are in the tree only if the text described them, so their
        // options may be missing.
        if (!client.exists(options + "HeaderDigest")) continue;
        succeeds(client.try_get(options + "Authentication/AuthenticationMethod"));
        succeeds(client.set(options + "HeaderDigest", "CRC32C"));
    }
    // Comes last, because the loop above still needs Target0.
    succeeds(client.run(lhba + "DeleteTarget", {{"InstanceNumber", "0"}}));
}

bool use_profile_file() {
    const std::string profiles = "Tarvex0/ProfileManagement/";
    succeeds(client.try_get(profiles + "ConfiguredProfile/ProfileId"));
    succeeds(client.try_get(profiles + "ConfiguredProfile/Port0/MCType"));
    // Read before the set below, so that the answer tells of the input's lines and not of what the
    // set may write.
    const bool has_line = !read_profile_lines(*find_node(*tree().root(), "Tarvex0", Kind::group)).empty();
    succeeds(client.set(profiles + "ConfiguredProfile/Port0/Function0/SRIOVState", "Disabled"));
    if (has_line) succeeds(client.run(profiles + "SaveProfile"));
    return has_line;
}

std::size_t count_filled_lines(const SavedFile& file) {
    // Empty lines are left out, so that saved_lines() compares only lines that hold something. A
    // missing file makes value() throw.
    return std::ranges::count_if(file.read().value(), [](const std::string& line) { return !line.empty(); });
}

void save_groups() {
    // The text is thrown away; what counts is that save_node() gets through the tree. The
    // temporary stream lives until the end of the statement, so it is closed only after the call
    // returns.
    save_node(get_node(VOKA_ROOT_TAG), Stream(std::fopen("/dev/null", "w"), std::fclose).get(), 0);
}

}  // namespace

void enter_host() {
    // Taken before the change to /tmp below, since this is the folder that must stay visible and
    // writable.
    const std::string folder = std::filesystem::current_path();
    // Aborts instead of throwing, because an exception raised inside a library call would be
    // turned into a status and the violation could pass for an ordinary failure.
    sim::model().on_violation = [](const std::string& violation) {
        std::fprintf(stderr, "The model refused: %s\n", violation.c_str());
        std::abort();
    };
    sim::boot("zephrin");
    std::vector<std::string> kept = sim::helper_paths();
    kept.insert(kept.end(), {folder, VOKA_FUZZ_CASES});
    sim::make_private("/tmp", kept);
    // A replayed action writes its dump wherever the input says.
    sim::protect_machine(folder);
    std::filesystem::current_path("/tmp");
    start_afresh();
}

/// The files' readers and writers alone, which is many times faster than saved_files().
bool saved_lines(ByteView input) {
    // The initiator must be in the tree already, or the dereference fails. This target never
    // restarts the library: it uses the tree as enter_host() left it and replaces the files for
    // each input.
    Node& lhba = *find_node(*tree().root(), kInitiator, Kind::group);
    const Fields key = saved_key(lhba);
    for (const SavedFile& file : kSavedFiles) sim::write_file(file.path, as_text(input));
    // An array and not a chain of ||, so that every reader runs even when the first has understood
    // the text.
    const bool understood[] = {!saved_targets(lhba).value().empty(), !saved_send_target_portals(lhba).empty(),
                               !read_profile_lines(lhba).empty()};

    // The length picks the table, which costs no byte of the input: 6 bytes test the targets, 7
    // the portals.
    const SavedTable& table = input.size() % 2 == 0 ? kTargetTable : kSendTargetPortalTable;
    const std::vector<Fields> own = table.find(key).value();
    const std::size_t other_count = count_filled_lines(table.file) - own.size();
    // Options that are read from a line and put back unchanged must leave the same lines to be
    // found.
    require(table.rewrite(key, [&](Fields& line) { table.put_options(line, table.options_in(line)); }) == kSuccess);
    require(table.find(key) == own);
    // A removal takes the initiator's own lines and no others: of 5 filled lines with 2 of its
    // own, 3 must be left.
    require(table.remove(key) == kSuccess && count_filled_lines(table.file) == other_count);
    return std::ranges::count(understood, true) != 0;
}

/// Every file gets the same text.
bool saved_files(ByteView input) {
    // Comes before anything is made from this input, since a restart clears folders and builds a
    // new tree.
    count_input();
    for (const SavedFile& file : kSavedFiles) sim::write_file(file.path, as_text(input));
    restore_initiators();
    const bool has_portal = client.exists(kInitiator + "/Discovery/SendTargetPortal0");
    use_iscsi_files();
    const bool changed_target = sim::read_file(kSavedTargets.path) != as_text(input);
    // use_profile_file() stands first because || stops at the first true: behind has_portal it
    // would not run for an input with a portal.
    return use_profile_file() || has_portal || changed_target;
}

bool saved_configuration(ByteView input) {
    count_input();
    // Read after count_input(), because a restart changes the counter too.
    const int nodes_before = voka_counter;
    // fmemopen() wants a writable buffer that outlives the stream, hence a copy of the input.
    std::string text(as_text(input));
    // Text that makes no sense must be passed over with success; only the node counter tells
    // whether something was understood.
    require(restore_hm(Stream(fmemopen(text.data(), text.size(), "r"), std::fclose).get()) == kSuccess);
    const bool added_nodes = voka_counter > nodes_before;
    if (added_nodes) save_groups();
    return added_nodes;
}

std::vector<std::string> replayable_lines() {
    std::vector<std::string> found;
    for (const test::Step& step : test::all_steps()) {
        const std::string path = "ROOT/" + step.path;
        std::vector<std::string> fields{"PROPERTY", path};
        // An action names its group and then itself: a step Tarvex0/A/Run with the argument 5
        // gives GROUP||ROOT/Tarvex0/A|ROOT/Tarvex0/A/Run|5.
        if (step.verb == test::Step::Verb::run) fields = {"GROUP", "", path.substr(0, path.rfind('/')), path};
        for (const auto& argument : step.arguments) fields.push_back(argument.second);
        // A property without an argument has just two fields and sets nothing, so it is skipped.
        // An action has four from the start and is always kept.
        if (fields.size() > 2) found.push_back(join(fields, "|") + '\n');
    }
    return found;
}

}  // namespace voka::fuzz
