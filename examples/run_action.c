/* Runs one action:  run_action Tarvex0/PortDiscoveryAndConfiguration0/Beacon BeaconState=Disabled */

#include <string.h>
#include <strings.h>

#include "client.h"

/* The place of the parameter that "NAME=VALUE" names, in any case as the library matches names, or -1. */
static int place_of(const VOKA_param_info* info, const char* argument) {
    const char* equals = strchr(argument, '=');
    if (equals == NULL) return -1;
    const size_t length = (size_t)(equals - argument);
    for (int place = 0; place < info->param_count; ++place) {
        const char* name = info->params[place].param_name;
        if (strlen(name) == length && strncasecmp(argument, name, length) == 0) return place;
    }
    return -1;
}

static int usage(const char* path, const VOKA_param_info* info) {
    fprintf(stderr, "usage: run_action %s", path);
    for (int place = 0; place < info->param_count; ++place) {
        const VOKA_param* parameter = &info->params[place];
        fprintf(stderr, parameter->mandatory ? " %s=VALUE" : " [%s=VALUE]", parameter->param_name);
    }
    fprintf(stderr, "\n");
    return EXIT_USAGE;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: run_action PATH [NAME=VALUE]...\n");
        return EXIT_USAGE;
    }
    start_library();
    const node_tag_t action = find_path(argv[1], NODE_TYPE_ACTION);
    VOKA_param_info info;
    const VOKA_status_t described = VOKA_get_param_info(action, &info);
    if (described != VOKA_STATUS_SUCCESS) return report(described);

    char params[VOKA_MAX_PARAMS][VOKA_VALUE_SIZE] = {""};
    for (int place = 0; place < VOKA_MAX_PARAMS; ++place) params[place][0] = VOKA_PARAM_ABSENT;
    for (int i = 2; i < argc; ++i) {
        const int place = place_of(&info, argv[i]);
        if (place < 0) {
            const char* problem = strchr(argv[i], '=') != NULL ? "no parameter of this action" : "not NAME=VALUE";
            fprintf(stderr, "%s: %s\n", argv[i], problem);
            return usage(argv[1], &info);
        }
        if (params[place][0] != VOKA_PARAM_ABSENT) {
            fprintf(stderr, "%s: %s is given twice\n", argv[i], info.params[place].param_name);
            return usage(argv[1], &info);
        }
        copy_value(params[place], strchr(argv[i], '=') + 1);
    }
    return report(VOKA_do_action(parent_of(action), action, params, NULL));
}
