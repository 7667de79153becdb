// The public calls, on a tree without adapters.
#include <cstring>
#include <memory>

#include "tree/toy_tree.hpp"
#include "voka/backend_api.h"

namespace voka::toy {
namespace {

using testing::ElementsAre;

using LastStatus = std::pair<Status, std::string>;

// The code starts at -1 and the message without a value, so the call has to fill in both. After a
// success that means 0 and an empty text.
LastStatus last_status() {
    Status code = -1;
    char message[VOKA_MESSAGE_SIZE];
    VOKA_get_last_status(&code, message);
    return {code, message};
}

// Makes the public calls by tag on the toy tree, whose Shelf group holds the properties, actions
// and boxes used below. The value, parameter and new-tag buffers are shared: a helper overwrites
// them and the test reads them afterwards, so a check has to come before the next helper call.
class PublicCalls : public ToyTree {
protected:
    static node_tag_t tag(std::string_view path) { return at(path).tag(); }

    // Names the property's real parent as the group. A wrong group, or a property reached through
    // a link, therefore needs the direct call.
    Status get(std::string_view path) { return VOKA_get_property_val(at(path).parent().tag(), tag(path), value, 256); }

    Status set(std::string_view path, const char* text) {
        // A text of 256 characters fills the buffer and leaves no terminator. The test of refusals
        // uses this to pass an overlong value.
        std::strncpy(value, text, sizeof value);
        return VOKA_set_property_val(at(path).parent().tag(), tag(path), value, 256);
    }

    /// A null text is a parameter that is not given.
    Status run(std::string_view context, std::string_view action, std::vector<const char*> texts = {}) {
        // The missing entries become null pointers, so the loop writes all the parameter buffers
        // and no text of an earlier run is left in them.
        texts.resize(VOKA_MAX_PARAMS);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            // An absent parameter is marked by its first byte alone. The junk behind the mark must
            // not be taken for a value.
            std::strncpy(params[i], texts[i] != nullptr ? texts[i] : "\xFF junk", sizeof params[i]);
        }
        // The new tags are not reset between runs, so an entry that the action does not write
        // keeps its old value.
        return VOKA_do_action(tag(context), tag(action), params, new_tags.data());
    }

    Status add_box(const std::vector<const char*>& texts) { return run("Shelf", "Shelf/AddBox", texts); }

    // The call is not told how much room there is, so the array must have the full
    // VOKA_MAX_CHILDREN entries before it is cut to the count returned.
    static std::vector<node_tag_t> children(node_tag_t group, int type) {
        std::vector<node_tag_t> tags(VOKA_MAX_CHILDREN);
        unsigned count = 0;
        EXPECT_EQ(VOKA_get_child_tags(group, tags.data(), &count, type), 0);
        tags.resize(count);
        return tags;
    }

    static std::string saved(unsigned flags) {
        char* text = nullptr;
        std::size_t size = 0;
        FILE* stream = open_memstream(&text, &size);
        save_node(get_node(VOKA_ROOT_TAG), stream, flags);
        // The memory stream sets its pointer and size only when it is flushed or closed, so the
        // text may not be read before this.
        std::fclose(stream);
        // The returned string is built from the buffer before the temporary owner frees it at the
        // end of the statement.
        return std::unique_ptr<char, decltype(&std::free)>(text, std::free).get();
    }

    // Takes the text by value because the stream reads straight from that memory, which has to
    // last until the stream is closed. The result is 0 even when lines were passed over.
    static void replay(std::string text) {
        FILE* stream = fmemopen(text.data(), text.size(), "r");
        EXPECT_EQ(restore_hm(stream), 0);
        std::fclose(stream);
    }

    // A known text to start from, so a test can tell a refused call that wrote nothing from one
    // that cleared the buffer.
    char value[VOKA_VALUE_SIZE] = "untouched";
    char params[VOKA_MAX_PARAMS][VOKA_VALUE_SIZE] = {};
    std::vector<node_tag_t> new_tags = std::vector<node_tag_t>(VOKA_MAX_NEW_TAGS, -1);
};

TEST_F(PublicCalls, BrowsingSeesLinksWithTheKindOfTheirDestination) {
    add("Box");
    // The link counts as a settable property because Width is one, yet the list holds the link's
    // own tag, not that of Width.
    const node_tag_t link = tree().create_link(shelf(), "Breadth", at("Shelf/Width"))->tag();
    EXPECT_THAT(children(tag("Shelf"), NODE_FILTER_SETTABLE),
                ElementsAre(tag("Shelf/Width"), tag("Shelf/Unbound"), link));
    EXPECT_THAT(children(tag("Shelf"), NODE_FILTER_READONLY), ElementsAre(tag("Shelf/Colour"), tag("Shelf/Broken")));
    EXPECT_THAT(children(tag("Shelf"), NODE_TYPE_ACTION), ElementsAre(tag("Shelf/AddBox"), tag("Help")));
    // Asking for any type or for links lists nothing. A link can be found only under the kind of
    // the node that it leads to.
    EXPECT_THAT(children(tag("Shelf"), NODE_TYPE_ANY), ElementsAre());
    EXPECT_THAT(children(tag("Shelf"), NODE_TYPE_SYMLINK), ElementsAre());

    node_tag_t found = -1;
    // Names are compared without regard to case, and the search returns the link itself, not its
    // destination.
    EXPECT_EQ(VOKA_get_node_tag(tag("Shelf"), "breadth", &found, NODE_TYPE_PROPERTY), 0);
    EXPECT_EQ(found, link);
    EXPECT_EQ(VOKA_get_node_tag(tag("Shelf"), "Width", &found, NODE_FILTER_WRITABLE), 1);
    // The root is its own parent, so a caller that climbs the tree has to stop at the root tag
    // rather than wait for a failure.
    EXPECT_EQ(VOKA_get_parent_tag(VOKA_ROOT_TAG, &found), 0);
    EXPECT_EQ(found, VOKA_ROOT_TAG);

    char name[VOKA_NAME_SIZE];
    // The type given must be the node's own; the any type is refused here as well.
    EXPECT_EQ(VOKA_get_node_name(tag("Shelf/Box0"), name, NODE_TYPE_ANY), 1);
    EXPECT_EQ(VOKA_get_node_name(tag("Shelf/Box0"), name, NODE_TYPE_GROUP), 0);
    EXPECT_STREQ(name, "Box0");

    // The link's tag works with the group that holds the link, and the value is the 1 of Width.
    EXPECT_EQ(VOKA_get_property_val(tag("Shelf"), link, value, 256), 0);
    EXPECT_STREQ(value, "1");
}

TEST_F(PublicCalls, DescriptionsCarryBoundsAndParameters) {
    // A value that no description would set by chance, so that a group's description can be seen
    // to leave the bounds alone.
    VOKA_node_info info{.minval = -7};
    ASSERT_EQ(VOKA_get_node_description(tag("Shelf"), &info), 0);
    EXPECT_EQ(info.minval, -7) << "a group has no bounds";
    ASSERT_EQ(VOKA_get_node_description(tag("Shelf/Colour"), &info), 0);
    EXPECT_STREQ(info.node_desc, "The colour.");
    EXPECT_THAT((std::array<int, 4>{info.node_type, info.data_type, info.minval, info.maxval}),
                ElementsAre(2, 4, 3, 4));

    VOKA_param_info parameters;
    EXPECT_EQ(VOKA_get_param_info(tag("Shelf/Width"), &parameters), 1);
    ASSERT_EQ(VOKA_get_param_info(tag("Shelf/AddBox"), &parameters), 0);
    EXPECT_EQ(parameters.param_count, 3);
    EXPECT_EQ(parameters.params[0].mandatory, 1);
    EXPECT_STREQ(parameters.params[2].param_name, "Count");
    // The lookup finds the parameter called Count, so parameter names ignore case too. A node that
    // is not an action gives null.
    EXPECT_EQ(voka_internal_get_param(get_node(tag("Shelf/AddBox")), "count")->maxval, 5000);
    EXPECT_EQ(voka_internal_get_param(get_node(tag("Shelf/Width")), "count"), nullptr);

    add("Jar");
    add("Jar");
    // Deleting the first jar does not renumber the second one: the list of valid instances is 1,
    // not 0.
    delete_node(at("Shelf/Jar0"));
    int numbers[VOKA_MAX_INSTANCES];
    int count = 0;
    ASSERT_EQ(VOKA_get_valid_instances(tag("Shelf"), "Jar", numbers, &count), 0);
    EXPECT_THAT(std::vector(numbers, numbers + count), ElementsAre(1));
}

TEST_F(PublicCalls, GetChecksItsArgumentsAndHidesSecrets) {
    // Three refusals in turn: the property is not a child of the group named, the size is above
    // 256, and the node is an action. None of them touches the buffer.
    EXPECT_EQ(VOKA_get_property_val(VOKA_ROOT_TAG, tag("Shelf/Width"), value, 256), 1);
    EXPECT_EQ(VOKA_get_property_val(tag("Shelf"), tag("Shelf/Width"), value, 257), 1);
    EXPECT_EQ(VOKA_get_property_val(tag("Shelf"), tag("Shelf/AddBox"), value, 256), 1);
    EXPECT_STREQ(value, "untouched");

    // A failure in reading the property, unlike a refused argument, does write to the buffer and
    // records its own code and message.
    EXPECT_EQ(get("Shelf/Broken"), 1);
    EXPECT_STREQ(value, "N/A");
    EXPECT_EQ(last_status(), LastStatus(52, "The Link Status is Down. Please check the cable."));
    // A call refused for its arguments leaves the last status alone, so the 52 of the failed read
    // is still there.
    EXPECT_EQ(VOKA_get_node_name(-1, value, NODE_TYPE_GROUP), 1);
    EXPECT_EQ(last_status().first, 52);

    // The reader gets stars instead of the secret, and the successful call clears the status left
    // by the earlier failure.
    EXPECT_EQ(get("Shelf/Authentication/TargetSecret"), 0);
    EXPECT_STREQ(value, "********");
    EXPECT_EQ(last_status(), LastStatus(0, ""));
}

TEST_F(PublicCalls, SetSaysWhyItRefuses) {
    EXPECT_EQ(set("Shelf/Colour", "Blue"), 1);
    EXPECT_EQ(last_status(), LastStatus(10, "Read only property"));
    EXPECT_EQ(set("Shelf/Width", "10"), 1);
    EXPECT_EQ(last_status(), LastStatus(7, "Value out of range. Valid range is from 0 to 9."));
    EXPECT_EQ(set("Shelf/Width", "wide"), 1);
    EXPECT_EQ(last_status(), LastStatus(6, "Invalid value."));
    // All 256 characters are zeros, so the number itself would be in range: it is the length that
    // is refused, with code 8.
    EXPECT_EQ(set("Shelf/Width", std::string(256, '0').c_str()), 1);
    EXPECT_EQ(last_status().first, 8);
    // Returns 3, where the other refusals return 1.
    EXPECT_EQ(set("Shelf/Unbound", "loose"), 3);

    // The upper bound belongs to the range: 9 is accepted where 10 was not, and the tree's cached
    // value follows.
    EXPECT_EQ(set("Shelf/Width", "9"), 0);
    EXPECT_EQ(cached(shelf(), "Width"), "9");
}

TEST_F(PublicCalls, ActionsValidateAndRewriteTheirParameters) {
    // With no texts given, the first mandatory parameter is reported by name in the status
    // message.
    EXPECT_EQ(add_box({}), 1);
    EXPECT_EQ(last_status(), LastStatus(9, "Label: Parameter missing."));
    EXPECT_EQ(add_box({std::string(256, 'x').c_str()}), 1);
    EXPECT_EQ(last_status(), LastStatus(8, "Label: Number of characters should be from 1 to 256."));
    EXPECT_EQ(run("Shelf/Authentication", "Shelf/AddBox", {"a"}), 1) << "a group that does not offer the action";
    EXPECT_EQ(last_status(), LastStatus(6, "Invalid value."));
    // Checked after the three refusals: parameters and context are validated before the action
    // creates anything.
    EXPECT_EQ(get_first_instance(shelf(), "Box"), nullptr);
    EXPECT_EQ(run("Shelf", "Help"), 0);
    // An action that creates no group puts 0 in the first entry, overwriting the -1 it started
    // with.
    EXPECT_EQ(new_tags[0], 0);

    ASSERT_EQ(add_box({"a", "fe80::1"}), 0);
    // The caller's own buffer is rewritten: fe80::1 comes back with its zeros written out and in
    // capitals.
    EXPECT_STREQ(params[1], "FE80:0000:0000:0000:0000:0000:0000:0001");
    // An absent parameter comes back cleared to its end, mark and junk included.
    EXPECT_THAT(params[2], testing::Each('\0'));
    EXPECT_EQ(new_tags[0], tag("Shelf/Box0"));
    EXPECT_EQ(new_tags[1], -1);

    // The message is the text of the handler's own choosing, here the same a that the box was
    // created with.
    EXPECT_EQ(run("Shelf/Box0", "Shelf/Box0/Discard"), 1);
    EXPECT_EQ(last_status(), LastStatus(19, "a"));

    // The group holds a property that cannot be read. The refresh still returns 0, and only the
    // last status tells of the failed read.
    EXPECT_EQ(VOKA_refresh_group(tag("Shelf")), 0);
    EXPECT_EQ(last_status().first, 52);
}

TEST_F(PublicCalls, AnActionCreatesNoMoreGroupsThanItCanReport) {
    // Asks for 4098 boxes, which the parameter's maximum of 5000 allows. Numbering starts at 0, so
    // Box4096 is the 4097th and fills the last entry of the report; the next creation fails and
    // the action returns 1, but the boxes already made stay.
    EXPECT_EQ(add_box({"a", nullptr, "4098"}), 1);
    EXPECT_EQ(instances(shelf(), "Box").size(), 4097U);
    EXPECT_EQ(new_tags.back(), tag("Shelf/Box4096"));
    EXPECT_NE(tree().create_instance(shelf(), "Box"), nullptr) << "the report ends with the action";
}

TEST_F(PublicCalls, CreationRecordsOutliveNeitherContextNorAction) {
    // Made directly in the tree, so Box0 has no creation record, whereas the next line makes Box1
    // through an action and leaves one.
    add("Box");
    add_box({"a", nullptr, "1"});
    // The context is Box0 while the action node belongs to Box1. The lid is created under the
    // context, but its record depends on both boxes.
    run("Shelf/Box0", "Shelf/Box1/AddLid");

    node_tag_t created[2];
    int count = 1;
    // The count goes in as the room available: one entry is too few for two records, and the call
    // returns 11.
    EXPECT_EQ(VOKA_get_persistent_nodes(created, &count), 11);
    count = 2;
    ASSERT_EQ(VOKA_get_persistent_nodes(created, &count), 0);
    EXPECT_THAT(created, ElementsAre(tag("Shelf/Box1"), tag("Shelf/Box0/Lid0")));

    VOKA_persistency_info info;
    EXPECT_EQ(VOKA_get_persistence_info(tag("Shelf/Box0"), &info), 1);
    ASSERT_EQ(VOKA_get_persistence_info(tag("Shelf/Box1"), &info), 0);
    EXPECT_EQ(info.action, tag("Shelf/AddBox"));
    EXPECT_STREQ(info.params[2], "1");

    // Takes away the action node of the lid's record, though the lid itself stays. The box added
    // next must not bring that record back to life, so the lid has none and nothing is saved.
    delete_node(at("Shelf/Box1"));
    add("Box");
    EXPECT_EQ(VOKA_get_persistence_info(tag("Shelf/Box0/Lid0"), &info), 1);
    EXPECT_EQ(saved(0), "");
}

TEST_F(PublicCalls, ASavedConfigurationReplaysIntoAFreshTree) {
    add_box({"first", nullptr, "1"});
    set("Shelf/Box0/Label", "renamed");
    set("Shelf/Width", "7");
    // The box's line precedes that of its label because a replay runs from top to bottom and the
    // label needs the box. The absent second parameter is an empty field, and the secret is
    // written as stars.
    const std::string configuration = saved(PROPERTY_FLAG_SAVED);
    EXPECT_EQ(configuration,
              "GROUP|ROOT/Shelf/Box0|ROOT/Shelf|ROOT/Shelf/AddBox|first||1\n"
              "PROPERTY|ROOT/Shelf/Box0/Label|renamed\n"
              "PROPERTY|ROOT/Shelf/Width|7\n"
              "PROPERTY|ROOT/Shelf/Unbound|fixed\n"
              "PROPERTY|ROOT/Shelf/Authentication/TargetSecret|********\n");

    tree().plant(kToyRoot);
    replay(configuration);
    // A second save must equal the first, which shows that the box, its label and the width were
    // all rebuilt.
    EXPECT_EQ(saved(PROPERTY_FLAG_SAVED), configuration);
    // The stars in the saved line are not taken as a new secret; the fresh tree keeps the one it
    // was planted with.
    EXPECT_EQ(cached(shelf(), "Authentication/TargetSecret"), "open sesame");
}

TEST_F(PublicCalls, CreationRecordsKeepAllSixTextsAsGiven) {
    // The action declares three parameters, yet the record carries all six texts, the fourth to
    // sixth included.
    add_box({"a", nullptr, "1", "beyond", nullptr, "last"});
    VOKA_persistency_info info;
    ASSERT_EQ(VOKA_get_persistence_info(tag("Shelf/Box0"), &info), 0);
    EXPECT_STREQ(info.params[3], "beyond");
    EXPECT_STREQ(info.params[4], "") << "a text that is not given";
    EXPECT_STREQ(info.params[5], "last");
    // Without flags only the creation lines are saved, no property values. The absent second and
    // fifth texts appear as empty fields.
    EXPECT_EQ(saved(0), "GROUP|ROOT/Shelf/Box0|ROOT/Shelf|ROOT/Shelf/AddBox|a||1|beyond||last\n");

    add_box({"b", nullptr, "1", "x|y"});
    EXPECT_THAT(saved(0), testing::Not(testing::HasSubstr("Box1"))) << "outside text is still no field of a line";
}

TEST_F(PublicCalls, OutsideTextNeverBecomesALineOfTheReplay) {
    // Written out as it stands, this label would end its line early and set Width to 9 at the next
    // replay. The box's record is left out of the save altogether, and so is one whose label holds
    // the field separator.
    add_box({"a\nPROPERTY|ROOT/Shelf/Width|9"});
    add_box({"a|b"});
    EXPECT_THAT(saved(PROPERTY_FLAG_SAVED), testing::Not(testing::HasSubstr("Box")));
}

TEST_F(PublicCalls, TheReplayPassesOverWhatItCannotUse) {
    // The refused lines have, in order, a keyword in small letters, a context that does not offer
    // the action, an action path that is no action, a count that is no number, and a property path
    // that is a group. The link line does work, and the secret is then set through it.
    replay(
        "group|x|ROOT/Shelf|ROOT/Shelf/AddBox|a\n"
        "GROUP|x|ROOT|ROOT/Shelf/AddBox|a\n"
        "GROUP|x|ROOT/Shelf|ROOT\n"
        "GROUP|x|ROOT/Shelf|ROOT/Shelf/AddBox|a||many\n"
        "PROPERTY|ROOT|1\n"
        "SYMLINK|Keys|ROOT|ROOT/Shelf/Authentication\n"
        "PROPERTY|ROOT/Keys/TargetSecret|" +
        std::string(600, 's') +
        "\n"
        "PROPERTY|ROOT/Shelf/Width|5");
    EXPECT_EQ(get_first_instance(shelf(), "Box"), nullptr);
    // Of the 600 characters 255 are kept, which leaves room for the terminator in a value of 256
    // bytes.
    EXPECT_EQ(cached(shelf(), "Authentication/TargetSecret"), std::string(255, 's'));
    EXPECT_EQ(cached(shelf(), "Width"), "1") << "an unfinished line";
}

TEST_F(PublicCalls, AnExceptionEndsOnlyItsOwnLineOfTheReplay) {
    // The second line's action throws. The box made by the first line must remain, and the third
    // line must still run.
    replay(
        "GROUP|x|ROOT/Shelf|ROOT/Shelf/AddBox|a\n"
        "GROUP|x|ROOT/Shelf/Box0|ROOT/Shelf/Box0/Shatter\n"
        "PROPERTY|ROOT/Shelf/Width|5\n");
    EXPECT_EQ(cached(at("Shelf/Box0"), "Label"), "a");
    EXPECT_EQ(cached(shelf(), "Width"), "5");
}

// A name longer than any node's is read no further than a node's name can reach, and matches nothing.
TEST_F(PublicCalls, ANameIsReadNoFurtherThanAnyNodesName) {
    add("Box");
    // Gives a block of exactly the asked size with no terminator in it, so a reader that goes on
    // too far leaves the allocation, where a memory checker can see it.
    const auto unterminated = [](std::size_t size, const char* start) {
        auto text = std::make_unique<char[]>(size);
        std::fill_n(text.get(), size, 'x');
        std::copy_n(start, std::strlen(start), text.get());
        return text;
    };
    // Three letters of a real name and 37 more characters. Comparing only the beginning would
    // wrongly find the box.
    const auto name = unterminated(40, "Box");
    node_tag_t found = -1;
    EXPECT_EQ(VOKA_get_node_tag(tag("Shelf"), name.get(), &found, NODE_TYPE_ANY), 1);
    int numbers[8] = {};
    int count = -1;
    // A name that matches nothing is no failure: the call returns 0 and sets the count to 0, over
    // the -1 it started with.
    EXPECT_EQ(VOKA_get_valid_instances(tag("Shelf"), name.get(), numbers, &count), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(voka_internal_get_param(&at("Shelf/AddBox"), name.get()), nullptr);

    const auto long_text = unterminated(300, "");
    EXPECT_EQ(get_matchnode_by_propvalue(&shelf(), name.get(), "Label", ""), nullptr);
    EXPECT_EQ(get_matchnode_by_propvalue(&shelf(), "Box", long_text.get(), ""), nullptr);
    EXPECT_EQ(get_matchnode_by_propvalue(&shelf(), "Box", "Label", long_text.get()), nullptr);
    // The same search with proper names succeeds, since the new box has an empty label. The nulls
    // above are therefore due to the overlong texts.
    EXPECT_EQ(get_matchnode_by_propvalue(&shelf(), "Box", "Label", ""), &at("Shelf/Box0"));

    EXPECT_EQ(VOKA_get_node_tag(tag("Shelf"), "box0", &found, NODE_TYPE_GROUP), 0);
    EXPECT_EQ(found, tag("Shelf/Box0"));
}

TEST(ClientHelpers, MessageTablesAreIndexedByCode) {
// The table's first entry is for code 16, so a code's message stands at the code less 16. The list
// macro expands to one check per code, and codes without a message must hold an empty text, not a
// null.
#define EXPECT_MESSAGE(code, name, message) EXPECT_STREQ(voka_backend_error_strings[(name)-16], message);
#define EXPECT_NO_MESSAGE(code) EXPECT_STREQ(voka_backend_error_strings[(code)-16], "");
    VOKA_BACKEND_STATUS_LIST(EXPECT_MESSAGE, EXPECT_NO_MESSAGE)
    EXPECT_STREQ(voka_error_strings[VOKA_STATUS_LAST_ERROR], "Last Error");
}

TEST(ClientHelpers, BitArraysStayWithinTheirSize) {
    EXPECT_EQ(alloc_bitfield(0), nullptr);
    // Nine bits need a second byte, so bit 8 exercises the step from one byte to the next.
    unsigned char* bits = alloc_bitfield(9);
    EXPECT_EQ(get_first_one(bits, 9), -1);
    for (int n = 0; n < 9; ++n) EXPECT_EQ(set_bit(bits, 9, n), 0);
    // The limit is the number of bits, not of bytes: bit 9 would fit in the second byte but is
    // refused.
    EXPECT_EQ(set_bit(bits, 9, 9), -1);
    EXPECT_EQ(get_first_zero(bits, 9), -1);
    // The result is the bit's mask within its byte, 1 shifted by 7, so callers should test for
    // nonzero and not for 1.
    EXPECT_EQ(is_set(bits, 9, 7), 128);
    EXPECT_EQ(clear_bit(bits, 9, 8), 0);
    EXPECT_EQ(get_first_zero(bits, 9), 8);
    free_bitfield(bits);
}

TEST(ClientHelpers, ListsAreEditedInPlace) {
    // Removes the first, the middle and the last item in turn, as the comma to be dropped with the
    // item differs in these places.
    for (const auto& [item, rest] : {std::pair{"A", "b,c"}, {"B", "a,c"}, {"C", "a,b"}}) {
        char list[VOKA_VALUE_SIZE] = "a,b,c";
        // The last argument chooses whether case is ignored: with 0 a capital A is not found, with
        // 1 it counts as already present, so the add returns 1, and it can be deleted.
        EXPECT_EQ(voka_internal_list_search(list, item, 0), nullptr);
        EXPECT_EQ(voka_internal_list_add(list, item, 1), 1);
        EXPECT_EQ(voka_internal_list_del(list, item, 1), 0);
        EXPECT_STREQ(list, rest);
    }
    char list[VOKA_VALUE_SIZE] = "";
    EXPECT_EQ(voka_internal_list_add(list, std::string(250, 'x').c_str(), 0), 0);
    // 250 characters, a comma and 5 more make 256, which leaves no room for the terminator. With 4
    // they make 255 and fit.
    EXPECT_EQ(voka_internal_list_add(list, "abcde", 0), 1);
    EXPECT_EQ(voka_internal_list_add(list, "abcd", 0), 0);
    EXPECT_EQ(std::strlen(list), 255U);

    // A list or an item without a terminator in its 256 bytes is read no further, and is no list or item.
    const auto unterminated = std::make_unique<char[]>(VOKA_VALUE_SIZE);
    std::fill_n(unterminated.get(), VOKA_VALUE_SIZE, 'x');
    char short_list[VOKA_VALUE_SIZE] = "a";
    EXPECT_EQ(voka_internal_list_search(unterminated.get(), "x", 0), nullptr);
    EXPECT_EQ(voka_internal_list_search(short_list, unterminated.get(), 0), nullptr);
    EXPECT_EQ(voka_internal_list_del(unterminated.get(), "x", 0), 1);
    EXPECT_EQ(voka_internal_list_add(unterminated.get(), "y", 0), 1);
    EXPECT_EQ(voka_internal_list_add(short_list, unterminated.get(), 0), 1);
    EXPECT_STREQ(short_list, "a");
}

}  // namespace
}  // namespace voka::toy
