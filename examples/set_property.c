/* Sets one property:  set_property Tarvex0/NICPhysicalHBA0/NICLogicalHBA0/VLANID 100 */

#include "client.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: set_property PATH VALUE\n");
        return EXIT_USAGE;
    }
    /* The library may rewrite the value in place, so it needs a buffer of full size. */
    char value[VOKA_VALUE_SIZE] = "";
    copy_value(value, argv[2]);

    start_library();
    const node_tag_t property = find_path(argv[1], NODE_TYPE_PROPERTY);
    return report(VOKA_set_property_val(parent_of(property), property, value, sizeof value));
}
