// A small tree of every kind of node, for testing the engine apart from adapters.
#pragma once

#include <gmock/gmock.h>

#include "base/text.hpp"
#include "tree/call.hpp"
#include "tree/lookup.hpp"
#include "tree/tree.hpp"
#include "tree/values.hpp"

namespace voka::toy {

// Makes Count boxes under the calling group, one when the default applies, and gives each the same
// Label. Boxes made before a creation fails are not taken back here.
inline Status do_AddBox(Call& call) {
    const auto count = call.integer_or("Count", 1);
    if (!count) return kFailed;
    for (int i = 0; i < *count; ++i) {
        Node* box = tree().create_instance(call.context, "Box", &call);
        if (box == nullptr) return kFailed;
        set_prop_val(*box, "Label", call["Label"]);
    }
    return kSuccess;
}

inline Status do_AddLid(Call& call) {
    return tree().create_instance(call.context, "Lid", &call) != nullptr ? kSuccess : kFailed;
}

/// Deletes its own group, and then goes on using it.
inline Status do_Discard(Call& call) {
    delete_node(call.context);
    return fail(VOKA_STATUS_TARGET_NOT_FOUND, cached(call.context, "Label"));
}

/// Fails as no handler should, but one might.
inline Status do_Shatter(Call&) {
    throw std::runtime_error("shattered");
}

inline Status do_Nothing(Call&) {
    return kSuccess;
}

inline Status handle_Broken(Node&, Value& value, Operation) {
    value = kNotAvailable;
    return fail(VOKA_STATUS_LINK_DOWN);
}

// Fails every time, yet the tree tests expect lookups, new instances and AddBox to succeed on
// Shelf.
inline Status group_Shelf(Node&) {
    return fail(VOKA_STATUS_LINK_DOWN);
}

constexpr Descriptor global(Descriptor row) {
    row.scope = Scope::global;
    return row;
}

// The tables are built from the leaves up, since each refers to descriptors that must already be
// declared: kLid, then kBoxRows, then kBox, then kShelfRows.
inline constexpr Descriptor kLid = group_type("Lid", 1, "A lid.", {});
inline constexpr Descriptor kAuthenticationRows[] = {settable("TargetSecret", text(0, 16), "open sesame", "A secret.")};
inline constexpr Descriptor kBoxRows[] = {
    settable("Label", text(0, 255), "", "A label."),
    action("AddLid", "Adds a lid.", do_AddLid),
    action("Discard", "Discards the box.", do_Discard),
    action("Shatter", "Throws.", do_Shatter),
    holds(kLid),
};
inline constexpr Descriptor kBox = group_type("Box", 5000, "A box.", kBoxRows);
// The number is how many instances one parent may have: with 3, Jar0 to Jar2 fit and a fourth is
// refused.
inline constexpr Descriptor kJar = group_type("Jar", 3, "A jar.", {});

// Arguments go by position in this order, so a caller who gives Count must also give Address, if
// only as an empty text: {"a", "", "40"}.
inline constexpr Parameter kAddBoxParameters[] = {
    mandatory("Label", text(1, 256), "The label."),
    optional("Address", ip_address(0, 0), "An address."),
    optional("Count", integer(1, 5000), "How many."),
};
inline constexpr Descriptor kShelfRows[] = {
    settable("Width", integer(0, 9), "1", "The width."),
    read_only("Colour", one_of("Red,Blue", 3, 4), "Red", "The colour."),
    read_only("Broken", text(0, 9), "", "Never readable.", handle_Broken),
    settable("Unbound", text(0, 9), "fixed", "Has no handler.", nullptr),
    action("AddBox", "Adds boxes.", do_AddBox, kAddBoxParameters),
    group("Authentication", "Secrets.", kAuthenticationRows),
    holds(kBox),
    holds(kJar),
};
// Help is global, so a lookup that starts at a box below Shelf still finds it here.
inline constexpr Descriptor kRootRows[] = {
    group("Shelf", "A shelf.", kShelfRows, group_Shelf),
    global(action("Help", "Offered everywhere.", do_Nothing)),
};
inline constexpr Descriptor kToyRoot = group("ROOT", " ", kRootRows);

class ToyTree : public testing::Test {
protected:
    // The tree outlives a test, so each test plants its own and clears it; leftover nodes would
    // upset the names and tags the next one expects.
    ToyTree() { tree().plant(kToyRoot); }
    ~ToyTree() override { tree().clear(); }

    static Node& at(std::string_view path) {
        Node* node = find_node(*tree().root(), path, Kind::any);
        if (node == nullptr) throw std::logic_error("no node " + std::string(path));
        return *node;
    }
    static Node& shelf() { return at("Shelf"); }
    // For instances that must fit, as the result is dereferenced unchecked. To test a refusal,
    // call create_instance directly and compare with nullptr.
    static Node& add(std::string_view type) { return *tree().create_instance(shelf(), type); }
};

}  // namespace voka::toy
