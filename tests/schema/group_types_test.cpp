// Every constructor against the real tables.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "schema/schema.hpp"
#include "tree/constructors.hpp"

namespace voka {
namespace {

// Builds a tree from the real schema tables with the constructors listed in `kGroupTypes`, and
// checks what each one builds, how many instances it allows, which parents it accepts and whether
// the nodes can be found by path. The fixture plants the root and then adds instance 0 of each
// type in table order, because later rows name those first instances in their parent paths.
// `parent_of` turns a row's path into the live node whenever a test needs it. The tests then
// inspect this tree or try to add further instances to it.
struct GroupType {
    Constructor initialize;
    std::string_view parent;
    // Numbers start at 0, so a maximum of 16 allows 0 to 15.
    int max_instances;
};

// Each type comes after those that it stands below.
constexpr GroupType kGroupTypes[] = {
    {initialize_Tarvex, "ROOT", 16},
    {initialize_PortDiscoveryAndConfiguration, "ROOT/Tarvex0", 4},
    {initialize_NICPhysicalHBA, "ROOT/Tarvex0", 32},
    {initialize_NICLogicalHBA, "ROOT/Tarvex0/NICPhysicalHBA0", 64},
    {initialize_iSCSIPhysicalHBA, "ROOT/Tarvex0", 8},
    {initialize_LogicalHBA, "ROOT/Tarvex0/iSCSIPhysicalHBA0", 1},
    {initialize_Target, "ROOT/Tarvex0/iSCSIPhysicalHBA0/LogicalHBA0", 256},
    {initialize_TargetPortal, "ROOT/Tarvex0/iSCSIPhysicalHBA0/LogicalHBA0/Target0", 64},
    {initialize_Session, "ROOT/Tarvex0/iSCSIPhysicalHBA0/LogicalHBA0/Target0", 64},
    {initialize_Connection, "ROOT/Tarvex0/iSCSIPhysicalHBA0/LogicalHBA0/Target0/Session0", 1},
    {initialize_LUN, "ROOT/Tarvex0/iSCSIPhysicalHBA0/LogicalHBA0/Target0", 256},
    {initialize_SendTargetPortal, "ROOT/Tarvex0/iSCSIPhysicalHBA0/LogicalHBA0/Discovery", 128},
    {initialize_RouteTableEntry, "ROOT/Tarvex0/iSCSIPhysicalHBA0/Network/TCPIPConfiguration/RouteTable", 1024},
    {initialize_ARPTableEntry, "ROOT/Tarvex0/iSCSIPhysicalHBA0/Network/TCPIPConfiguration/ARPTable", 64},
    {initialize_iSNSServer, "ROOT/Tarvex0/iSCSIPhysicalHBA0/iSNS", 4},
    {initialize_LinkConfig, "ROOT/Tarvex0/LinkReconfiguration", 32},
    {initialize_Profile, "ROOT/Tarvex0/ProfileManagement", 100},
    {initialize_Profile_Protocol, "ROOT/Tarvex0/ProfileManagement/Profile0", 8},
    {initialize_ActiveProfile_Port, "ROOT/Tarvex0/ProfileManagement/ActiveProfile", 4},
    {initialize_ActiveProfile_Port_Function, "ROOT/Tarvex0/ProfileManagement/ActiveProfile/Port0", 64},
    {initialize_ConfiguredProfile_Port, "ROOT/Tarvex0/ProfileManagement/ConfiguredProfile", 4},
    {initialize_ConfiguredProfile_Port_Function, "ROOT/Tarvex0/ProfileManagement/ConfiguredProfile/Port0", 64},
    {initialize_NCSIStaticConfiguration, "ROOT/Tarvex0/NCSI", 1},
    {initialize_NCSIDynamicConfiguration, "ROOT/Tarvex0/NCSI", 1},
    {initialize_ExtFATModule, "ROOT/Tarvex0/ExtFATData", 64},
    {initialize_ExtFATMode, "ROOT/Tarvex0/ExtFATData/ExtFATModule0", 2},
    {initialize_EventLogEntry, "ROOT/Tarvex0/EventLog", 1024},
    {initialize_Channel, "ROOT/Tarvex0/PortDiscoveryAndConfiguration0/ChannelManagement", 16},
    {initialize_AdministratorPGSetting_PG,
     "ROOT/Tarvex0/PortDiscoveryAndConfiguration0/DCBX/PriorityGroups/AdministratorPGSetting", 8},
    {initialize_PeerPGSetting_PG, "ROOT/Tarvex0/PortDiscoveryAndConfiguration0/DCBX/PriorityGroups/PeerPGSetting", 8},
    {initialize_OperationalPGSettings_PG,
     "ROOT/Tarvex0/PortDiscoveryAndConfiguration0/DCBX/PriorityGroups/OperationalPGSettings", 8},
    {initialize_AdministratorTLVSetting_ApplicationTLV,
     "ROOT/Tarvex0/PortDiscoveryAndConfiguration0/DCBX/ApplicationTLVGroups/AdministratorTLVSetting", 15},
    {initialize_PeerTLVSetting_ApplicationTLV,
     "ROOT/Tarvex0/PortDiscoveryAndConfiguration0/DCBX/ApplicationTLVGroups/PeerTLVSetting", 15},
    {initialize_OperationalTLVSettings_ApplicationTLV,
     "ROOT/Tarvex0/PortDiscoveryAndConfiguration0/DCBX/ApplicationTLVGroups/OperationalTLVSettings", 15},
};

// Looks the path up in the current tree, so the parent must have been built already. It throws
// because a gtest `ASSERT_` macro can only be used in a function that returns void, and a null
// parent must not be turned into a reference.
Node& parent_of(const GroupType& type) {
    Node* parent = internal_get_node_path(type.parent, Kind::group);
    if (parent == nullptr) throw std::logic_error("no group " + std::string(type.parent));
    return *parent;
}

/// A tree with one instance of every type.
class GroupTypes : public testing::Test {
protected:
    void SetUp() override {
        tree().plant(kRoot);
        // The order matters: `Connection` stands below `Session0`, which stands below `Target0`,
        // so each parent has to exist before its row is reached. The assertion stops at the first
        // failure instead of letting the rows below it fail as well.
        for (const GroupType& type : kGroupTypes) {
            ASSERT_NE(type.initialize(parent_of(type)), nullptr) << type.initialize.type << " below " << type.parent;
        }
    }
    // `tree()` is not a member of the fixture, so its nodes are removed here before the next test
    // plants a root again.
    void TearDown() override { tree().clear(); }
};

TEST_F(GroupTypes, EachIsBuiltWithItsWholeSubtree) {
    std::map<std::string_view, std::size_t> census;
    for_each_node(*tree().root(), [&](const Node& node) {
        // The root is left out of the count. Numbered groups count as types, and fixed groups
        // inside them as subgroups.
        if (node.kind() == Kind::group && !node.is_root()) ++census[node.is_instance() ? "types" : "subgroups"];
        if (node.kind() == Kind::property) ++census["properties"];
        if (node.kind() == Kind::action) ++census["actions"];
        census["parameters"] += node.descriptor().parameters.size();
        // A newly built node must hold the initial value of its descriptor, before anything has
        // been read from an adapter.
        EXPECT_EQ(node.value(), node.descriptor().initial) << get_full_path(node);
    });
    // The 34 types equal the rows of `kGroupTypes`, so no constructor may add an instance of
    // another type by itself. The totals cover the whole schema: a property, action or parameter
    // added to the tables changes them and has to be entered here.
    const decltype(census) expected = {
        {"types", 34}, {"subgroups", 72}, {"properties", 565}, {"actions", 82}, {"parameters", 115}};
    EXPECT_EQ(census, expected);
}

TEST_F(GroupTypes, EachIsNumberedUpToItsMaximum) {
    for (const GroupType& type : kGroupTypes) {
        SCOPED_TRACE(std::string(type.initialize.type) + " below " + std::string(type.parent));
        Node& parent = parent_of(type);
        // Starts at 1 because the fixture has already built instance 0. `EventLogEntry`, with a
        // maximum of 1024, gets 1 to 1023 here. For a maximum of 1, as with `Connection`, the loop
        // does not run and the very next call must return null.
        for (int number = 1; number < type.max_instances; ++number) {
            const Node* instance = type.initialize(parent);
            ASSERT_NE(instance, nullptr);
            ASSERT_EQ(instance->instance(), number);
        }
        // One more than the maximum is refused with a null pointer, not with an exception.
        EXPECT_EQ(type.initialize(parent), nullptr);
    }
}

TEST_F(GroupTypes, NoneIsBuiltBelowTheParentOfAnother) {
    for (const GroupType& type : kGroupTypes) {
        for (const GroupType& other : kGroupTypes) {
            // Types may share a parent, as `NICPhysicalHBA` and `iSCSIPhysicalHBA` do below
            // `ROOT/Tarvex0`. Such pairs are skipped, since building there is allowed.
            if (other.parent == type.parent) continue;
            EXPECT_EQ(type.initialize(parent_of(other)), nullptr) << type.initialize.type << " below " << other.parent;
        }
    }
}

// What a new row must observe for lookups by name and the public records to work.
TEST_F(GroupTypes, EveryNodeIsFoundByItsPathAndFitsThePublicRecords) {
    for_each_node(*tree().root(), [](Node& node) {
        const std::string path = get_full_path(node);
        SCOPED_TRACE(path);
        // Comparing addresses, not names, also catches two siblings of the same name and kind:
        // both have the same path, which can lead to just one of them.
        EXPECT_EQ(internal_get_node_path(path, node.kind()), &node);
        // Strictly less, so that the text and its terminating null fit a buffer of that size. The
        // number of parameters below may equal its maximum, as it counts slots and needs no
        // terminator.
        EXPECT_LT(node.display_name().size(), VOKA_NAME_SIZE);

        const Descriptor& descriptor = node.descriptor();
        EXPECT_LT(descriptor.description.size(), VOKA_DESCRIPTION_SIZE);
        EXPECT_LE(descriptor.parameters.size(), VOKA_MAX_PARAMS);
        for (const Parameter& parameter : descriptor.parameters) {
            EXPECT_LT(parameter.name.size(), VOKA_NAME_SIZE);
            EXPECT_LT(parameter.description.size(), VOKA_DESCRIPTION_SIZE);
        }
    });
}

}  // namespace
}  // namespace voka
