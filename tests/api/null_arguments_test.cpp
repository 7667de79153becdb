/*
 * Calls exported functions with null pointers on a running simulated host and checks that they
 * come back with their own sign of failure. The test first starts the host and collects valid
 * tags, nodes and buffers, then builds a table of named lambdas, and only then runs them in order.
 * A lambda answers true if its call failed as expected, which lets functions with quite different
 * return conventions share one loop. A call that used a null pointer would bring down the whole
 * test program, so reaching the end is part of the result.
 */
#include <gmock/gmock.h>

#include <functional>

#include "support/simulated_host.hpp"
#include "voka/backend_api.h"
#include "voka/voka_api.h"

namespace voka::test {
namespace {

class NullArguments : public SimulatedHost {};

// A client that passes no buffer gets the call's failure value (or, for the calls that always answer 0, nothing
// done); the process goes on.
TEST_F(NullArguments, AreRefusedByEveryExportedCall) {
    // The start has to come first, because the tags and nodes below are looked up in the tree that
    // it builds.
    start("full");
    // Tags of existing nodes are used for the property calls, so that an unknown tag cannot be the
    // reason for the refusal when the buffer is null.
    const node_tag_t adapter = tree.tag("Tarvex0");
    const node_tag_t serial = tree.tag("Tarvex0/SerialNumber");
    ::node* const root = get_node(VOKA_ROOT_TAG);
    ::node* const nic = get_node(tree.tag("Tarvex0/NICPhysicalHBA0"));
    // Serves the rows in which a different argument is the null one, such as the list to add to
    // when the item is missing.
    char text[VOKA_VALUE_SIZE] = "";
    // The three variables below are valid places for output, but each has room for one element
    // only, even where a call expects an array. In one row number is both the array and the count.
    // That is enough as long as the call refuses its null argument before it writes any results.
    node_tag_t tag = 0;
    unsigned int count = 0;
    int number = 0;

    // Each row compares with the failure value of its own function. Most must return something
    // other than 0, but restore_hm, word_count, VOKA_update_switch_type and
    // if_required_redboot_flash must return 0, get_field and get_lhba_count 1, UncompressData -1,
    // and the functions that return a pointer null. For copy_U32IP the comma operator supplies
    // true, so that row only shows that the call returns. Functions with several rows have one
    // argument null in each, so that one check cannot hide the lack of another. The lambdas refer
    // to the locals above and must not outlive them.
    const std::vector<std::pair<const char*, std::function<bool()>>> calls = {
        {"is_set", [] { return is_set(nullptr, 8, 1) != 0; }},
        {"get_first_one", [] { return get_first_one(nullptr, 8) != 0; }},
        {"get_first_zero", [] { return get_first_zero(nullptr, 8) != 0; }},
        {"set_bit", [] { return set_bit(nullptr, 8, 1) != 0; }},
        {"clear_bit", [] { return clear_bit(nullptr, 8, 1) != 0; }},
        {"VOKA_get_node_tag name", [&] { return VOKA_get_node_tag(0, nullptr, &tag, NODE_TYPE_ANY) != 0; }},
        {"VOKA_get_node_tag tag", [&] { return VOKA_get_node_tag(0, "Tarvex0", nullptr, NODE_TYPE_ANY) != 0; }},
        {"VOKA_get_node_name", [] { return VOKA_get_node_name(0, nullptr, NODE_TYPE_GROUP) != 0; }},
        {"VOKA_get_parent_tag", [] { return VOKA_get_parent_tag(0, nullptr) != 0; }},
        {"VOKA_get_child_tags tags", [&] { return VOKA_get_child_tags(0, nullptr, &count, NODE_TYPE_ANY) != 0; }},
        {"VOKA_get_child_tags count", [&] { return VOKA_get_child_tags(0, &tag, nullptr, NODE_TYPE_ANY) != 0; }},
        {"VOKA_get_node_description", [] { return VOKA_get_node_description(0, nullptr) != 0; }},
        {"VOKA_get_param_info", [] { return VOKA_get_param_info(0, nullptr) != 0; }},
        {"VOKA_get_valid_instances name", [&] { return VOKA_get_valid_instances(0, nullptr, &number, &number) != 0; }},
        {"VOKA_get_valid_instances array",
         [&] { return VOKA_get_valid_instances(0, "Tarvex", nullptr, &number) != 0; }},
        {"VOKA_get_valid_instances count",
         [&] { return VOKA_get_valid_instances(0, "Tarvex", &number, nullptr) != 0; }},
        {"VOKA_get_property_val", [&] { return VOKA_get_property_val(adapter, serial, nullptr, 10) != 0; }},
        {"VOKA_set_property_val", [&] { return VOKA_set_property_val(adapter, serial, nullptr, 10) != 0; }},
        {"VOKA_get_persistent_nodes tags", [&] { return VOKA_get_persistent_nodes(nullptr, &number) != 0; }},
        {"VOKA_get_persistent_nodes count", [&] { return VOKA_get_persistent_nodes(&tag, nullptr) != 0; }},
        {"VOKA_get_persistence_info", [] { return VOKA_get_persistence_info(0, nullptr) != 0; }},
        {"restore_hm", [] { return restore_hm(nullptr) == 0; }},
        {"voka_internal_get_param", [] { return voka_internal_get_param(nullptr, "x") == nullptr; }},
        {"voka_internal_list_search", [&] { return voka_internal_list_search(text, nullptr, 0) == nullptr; }},
        {"voka_internal_list_del", [&] { return voka_internal_list_del(nullptr, "x", 0) != 0; }},
        {"voka_internal_list_add", [&] { return voka_internal_list_add(text, nullptr, 0) != 0; }},
        {"VOKA_backend_client_nic_bdf", [] { return VOKA_backend_client_nic_bdf(1, nullptr, nullptr, nullptr) != 0; }},
        {"backend_make_persistent", [&] { return backend_make_persistent(nullptr, root, nullptr, nullptr) != 0; }},
        {"get_matchnode_by_propvalue",
         [&] { return get_matchnode_by_propvalue(root, nullptr, nullptr, nullptr) == nullptr; }},
        {"get_lhba_count", [] { return get_lhba_count(nullptr, nullptr, nullptr, nullptr, nullptr) == 1; }},
        {"get_field", [] { return get_field(nullptr, ',', nullptr, 10) == 1; }},
        {"word_count", [] { return word_count(nullptr, nullptr) == 0; }},
        {"copy_U32IP", [] { return copy_U32IP(nullptr, nullptr), true; }},
        {"VOKA_update_switch_type", [] { return VOKA_update_switch_type(nullptr, 1, 0, 0) == 0; }},
        {"get_vpd_data", [] { return get_vpd_data(1, 0, 0, nullptr, 2, 0) != 0; }},
        {"VOKA_get_last_configured_mac", [&] { return VOKA_get_last_configured_mac(nullptr, nullptr, text, 2) != 0; }},
        {"do_NICPhysicalHBA_ResetMACAddress",
         [] { return do_NICPhysicalHBA_ResetMACAddress(nullptr, nullptr, nullptr) != 0; }},
        {"get_nicphba_params", [] { return get_nicphba_params(1, nullptr) != 0; }},
        {"VOKA_cleanup_sessions", [] { return VOKA_cleanup_sessions(nullptr, nullptr, 0, 0) != 0; }},
        {"VOKA_get_tgt_persistent_val", [&] { return VOKA_get_tgt_persistent_val(nic, nullptr, nullptr) != 0; }},
        {"add_target_from_file", [] { return add_target_from_file(nullptr) != 0; }},
        {"conditional_get_login_options",
         [] { return conditional_get_login_options(nullptr, nullptr, 0, 1, 1, 1) != 0; }},
        {"handle_LUNName", [] { return handle_LUNName(nullptr, nullptr, 0) != 0; }},
        {"UncompressData", [] { return UncompressData(nullptr, 10, nullptr, 10) == -1; }},
        {"VOKA_fw_download", [] { return VOKA_fw_download(nullptr, 1, nullptr, 0, 0, 1, 3) != 0; }},
        {"VOKA_pellion_fw_download", [] { return VOKA_pellion_fw_download(nullptr, 1, nullptr, 0, 0, 1) != 0; }},
        {"if_required_redboot_flash", [] { return if_required_redboot_flash(1, nullptr, 0, 0, 1) == 0; }},
        {"ProcessFlashFirmwareCmd", [] { return ProcessFlashFirmwareCmd(nullptr, 0, 16, nullptr) != 0; }},
    };
    // The calls are made here, not while the table is built. EXPECT_TRUE goes on after a failure,
    // so one run names every row with a wrong answer.
    for (const auto& [name, failed] : calls) EXPECT_TRUE(failed()) << name;
}

}  // namespace
}  // namespace voka::test
