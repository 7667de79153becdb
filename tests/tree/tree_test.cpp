/*
 * Checks how the engine numbers, orders, finds, links and deletes nodes, and how it stores and
 * parses values. Each test starts from a freshly planted toy tree, changes it with engine calls
 * and reads back names, tags or statuses. Steps within a test depend on their order, since
 * deletions free numbers and tags for later nodes.
 */
#include "tree/toy_tree.hpp"

namespace voka::toy {
namespace {

using testing::ElementsAre;

// Leaves out the fixed rows but keeps the order of children(), so ElementsAre checks placement as
// well as names.
std::vector<std::string> added_to(const Node& group) {
    std::vector<std::string> names;
    for (const Node* child : group.children()) {
        if (child->is_instance() || child->kind() == Kind::link) names.push_back(child->display_name());
    }
    return names;
}

TEST_F(ToyTree, InstancesTakeTheLowestNumberAndStayInOneRun) {
    for (const char* type : {"Box", "Jar", "Box", "Box", "Jar"}) add(type);
    tree().create_link(shelf(), "Up", *tree().root());
    delete_node(at("Shelf/Box0"));
    delete_node(at("Shelf/Box1"));
    EXPECT_EQ(get_first_instance(shelf(), "Box")->instance(), 2);
    EXPECT_EQ(get_first_instance(shelf(), "box"), nullptr);
    EXPECT_EQ(find_instance(shelf(), "Box", 1), nullptr);

    // Numbers 0 and 1 are free and 2 is taken, so the new boxes become 0, 1 and 3, and they join
    // the Box run instead of following Up.
    for (int i = 0; i < 3; ++i) add("Box");
    EXPECT_THAT(added_to(shelf()), ElementsAre("Box0", "Box1", "Box2", "Box3", "Jar0", "Jar1", "Up"));

    ASSERT_EQ(purge_nodes_within(shelf(), "Box"), kSuccess);
    // The purge removed the whole Box run, so the next box starts a new one after Up, while Jar2
    // still joins the other jars.
    add("Box");
    add("Jar");
    EXPECT_THAT(added_to(shelf()), ElementsAre("Jar0", "Jar1", "Jar2", "Up", "Box0"));
    EXPECT_EQ(tree().create_instance(shelf(), "Jar"), nullptr) << "a fourth of three";
    EXPECT_EQ(tree().create_instance(shelf(), "Lid"), nullptr) << "below the wrong parent";
}

TEST_F(ToyTree, TagsAreUsedAgainLowestFirst) {
    const node_tag_t first = add("Box").tag();
    const node_tag_t second = add("Box").tag();
    const NodeRef reference(&at("Shelf/Box0"));
    // The later box goes first, so handing out tags in order of release would give second, not
    // first.
    delete_node(at("Shelf/Box1"));
    delete_node(at("Shelf/Box0"));
    EXPECT_EQ(tree().find(second), nullptr);

    EXPECT_EQ(add("Jar").tag(), first);
    EXPECT_EQ(add("Jar").tag(), first + 1);
    EXPECT_EQ(reference.get(), nullptr) << "a reference must not lead to the heir of its tag";
    EXPECT_EQ(tree().find(-1), nullptr);
}

TEST_F(ToyTree, LookupsMatchWholeDisplayNamesInAnyCase) {
    Node& box = add("Box");
    EXPECT_EQ(internal_get_node(shelf(), "bOX0", Kind::any), &box);
    // Box00 and Box01 must not match by number: the whole display name is compared.
    for (const char* name : {"Box", "Box00", "Box01", "Bo0"}) {
        EXPECT_EQ(internal_get_node(shelf(), name, Kind::group), nullptr) << name;
    }
    EXPECT_EQ(internal_get_node(shelf(), "Box0", Kind::property), nullptr);
    EXPECT_EQ(internal_get_node(box, "help", Kind::action), &at("Help"));
    EXPECT_EQ(internal_get_node_path(get_full_path(at("Shelf/Box0/Label")), Kind::property), &at("Shelf/Box0/Label"));
    EXPECT_EQ(internal_get_node_path("Shelf", Kind::group), nullptr);
}

TEST_F(ToyTree, LinksHoldTheirDestinationAndGoWithItsAncestors) {
    Node& box = add("Box");
    Node& lid = *tree().create_instance(box, "Lid");
    Node* link = tree().create_link(shelf(), "Near", lid);
    ASSERT_NE(tree().create_link(shelf(), "Far", *link), nullptr);
    EXPECT_EQ(tree().create_link(shelf(), "NEAR", lid), nullptr);
    EXPECT_EQ(find_group(shelf(), "Far"), &lid);

    EXPECT_EQ(delete_node(lid), VOKA_STATUS_RESOURCE_BUSY);
    // A link blocks the deletion of its destination but not of an ancestor: deleting box takes lid
    // and both links along.
    EXPECT_EQ(delete_node(box), kSuccess);
    EXPECT_THAT(added_to(shelf()), ElementsAre());
}

TEST_F(ToyTree, APurgeGoesUpFromTheLowestInstanceAndStopsAtOneThatIsHeld) {
    for (int i = 0; i < 3; ++i) add("Box");
    ASSERT_NE(tree().create_link(shelf(), "Held", at("Shelf/Box1")), nullptr);
    // Box0 is deleted, then Box1 is held by the link and ends the purge, so Box2 stays.
    EXPECT_EQ(purge_nodes_within(shelf(), "Box"), VOKA_STATUS_RESOURCE_BUSY);
    EXPECT_THAT(added_to(shelf()), ElementsAre("Box1", "Box2", "Held"));
}

TEST_F(ToyTree, EveryCountedBlockIsReturned) {
    const int before = voka_counter;
    ASSERT_EQ(run_action(shelf(), "AddBox", {"a", "", "40"}), kSuccess);
    EXPECT_GT(voka_counter, before);
    purge_nodes_within(shelf(), "Box");
    tree().release_deleted();
    EXPECT_EQ(voka_counter, before);
}

TEST_F(ToyTree, CachedValuesAreCutAndTerminated) {
    // The text is stored although Width has a rule of 0 to 9: set_prop_val cuts the length but
    // does not apply the rule.
    set_prop_val(shelf(), "Width", std::string(300, 'x'));
    EXPECT_EQ(cached(shelf(), "Width").size(), 255U);
    // The explicit length carries the view past its NUL, so the cut to "ab" is the engine's doing.
    set_prop_val(shelf(), "Width", std::string_view("ab\0cd", 5));
    EXPECT_EQ(cached(shelf(), "Width"), "ab");
    EXPECT_EQ(set_prop_val(shelf(), "Depth", 1), kFailed);
}

TEST_F(ToyTree, ClientIntegersAreHexadecimalOrInTheHandlersBase) {
    // Status 7 means out of range and 6 not a number. "010" is read as decimal 10; as octal it
    // would be 8 and fit. 4294967297 is 2^32 + 1, which would pass as 1 if it wrapped at 32 bits.
    const struct {
        const char* text;
        std::optional<int> value;
        Status status;
    } cases[] = {
        {"0x9", 9, 0}, {"09", 9, 0}, {"010", {}, 7}, {"0x10", {}, 7}, {"4294967297", {}, 7},
        {"", {}, 6},   {"x", {}, 6}, {"1 ", {}, 6},  {"0x", {}, 6},   {"Ax", {}, 6},
    };
    for (const auto& [text, value, status] : cases) {
        reset_last_status();
        EXPECT_EQ(integer_of(at("Shelf/Width"), text), value) << text;
        EXPECT_EQ(last_status_code(), status) << text;
    }
}

}  // namespace
}  // namespace voka::toy
