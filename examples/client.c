#include "client.h"

#include <stdlib.h>
#include <string.h>

static void stop_library(void) {
    VOKA_exit();
}

void start_library(void) {
    const VOKA_status_t result = VOKA_init();
    atexit(stop_library);
    if (result != VOKA_STATUS_SUCCESS) exit(report(result));
}

node_tag_t find_path(const char* path, int type) {
    char names[VOKA_VALUE_SIZE];
    copy_value(names, path);

    node_tag_t tag = VOKA_ROOT_TAG;
    const char* name = strtok(names, "/");
    if (name != NULL && strcmp(name, "ROOT") == 0) name = strtok(NULL, "/");
    while (name != NULL) {
        const char* next = strtok(NULL, "/");
        if (VOKA_get_node_tag(tag, name, &tag, next != NULL ? NODE_TYPE_GROUP : type) != VOKA_STATUS_SUCCESS) {
            fprintf(stderr, "%s: cannot find %s\n", path, name);
            exit(EXIT_FAILURE);
        }
        name = next;
    }
    return tag;
}

node_tag_t parent_of(node_tag_t tag) {
    node_tag_t parent = VOKA_ROOT_TAG;
    VOKA_get_parent_tag(tag, &parent);
    return parent;
}

void copy_value(char* buffer, const char* text) {
    if (snprintf(buffer, VOKA_VALUE_SIZE, "%s", text) < VOKA_VALUE_SIZE) return;
    fprintf(stderr, "an argument is longer than %d characters\n", VOKA_VALUE_SIZE - 1);
    exit(EXIT_USAGE);
}

void print_status(FILE* stream, VOKA_status_t result) {
    VOKA_status_t code;
    char message[VOKA_MESSAGE_SIZE];
    VOKA_get_last_status(&code, message);

    /* Some failures leave no status of their own. */
    if (code == VOKA_STATUS_SUCCESS) {
        const char* text = result < VOKA_FIRST_BACKEND_STATUS ? voka_error_strings[result] : "";
        fprintf(stream, "status %d: %s\n", (int)result, text);
    } else {
        fprintf(stream, "status %d: %s\n", (int)code, message);
    }
}

int report(VOKA_status_t result) {
    if (result != VOKA_STATUS_SUCCESS) {
        print_status(stderr, result);
        return EXIT_FAILURE;
    }
    VOKA_status_t notice;
    char message[VOKA_MESSAGE_SIZE];
    VOKA_get_last_status(&notice, message);
    if (notice != VOKA_STATUS_SUCCESS) print_status(stdout, result);
    return EXIT_SUCCESS;
}
