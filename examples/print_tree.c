/* Prints the tree, or the part of it at a path, with the value of every property:  print_tree Tarvex0/NICPhysicalHBA1
 */

#include <stdlib.h>

#include "client.h"

static VOKA_status_t print_property(node_tag_t tag) {
    char value[VOKA_VALUE_SIZE];
    const VOKA_status_t result = VOKA_get_property_val(parent_of(tag), tag, value, sizeof value);
    if (result == VOKA_STATUS_SUCCESS) {
        printf(" = %s\n", value);
    } else {
        printf(" ! ");
        print_status(stdout, result);
    }
    return result;
}

static void print_parameters(node_tag_t action) {
    VOKA_param_info info = {0};
    VOKA_get_param_info(action, &info);
    printf("(");
    for (int i = 0; i < info.param_count; ++i) {
        const VOKA_param* parameter = &info.params[i];
        printf(parameter->mandatory ? "%s%s" : "%s[%s]", i > 0 ? ", " : "", parameter->param_name);
    }
    printf(")\n");
}

static VOKA_status_t print_node(node_tag_t tag, int depth);

static void print_children(node_tag_t group, int type, int depth) {
    node_tag_t children[VOKA_MAX_CHILDREN];
    unsigned int count = 0;
    VOKA_get_child_tags(group, children, &count, type);
    for (unsigned int i = 0; i < count; ++i) print_node(children[i], depth);
}

/* Fails for a property that cannot be read, but not for its group: no adapter offers them all. */
static VOKA_status_t print_node(node_tag_t tag, int depth) {
    VOKA_node_info info = {0};
    char name[VOKA_NAME_SIZE] = "";
    VOKA_get_node_description(tag, &info);
    VOKA_get_node_name(tag, name, info.node_type);
    printf("%*s%s", 2 * depth, "", name);

    if (info.node_type == NODE_TYPE_PROPERTY) return print_property(tag);
    if (info.node_type == NODE_TYPE_ACTION) {
        print_parameters(tag);
    } else {
        printf("/\n");
        print_children(tag, NODE_TYPE_PROPERTY, depth + 1);
        print_children(tag, NODE_TYPE_ACTION, depth + 1);
        print_children(tag, NODE_TYPE_GROUP, depth + 1);
    }
    return VOKA_STATUS_SUCCESS;
}

int main(int argc, char** argv) {
    if (argc > 2) {
        fprintf(stderr, "usage: print_tree [PATH]\n");
        return EXIT_USAGE;
    }
    start_library();
    const node_tag_t top = find_path(argc == 2 ? argv[1] : "", NODE_TYPE_ANY);
    return print_node(top, 0) == VOKA_STATUS_SUCCESS ? EXIT_SUCCESS : EXIT_FAILURE;
}
