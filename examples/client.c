#include "client.h"

#include <stdlib.h>
#include <string.h>

static void stop_library(void) {
    VOKA_exit();
}

void start_library(void) {
    const VOKA_status_t result = VOKA_init();
    /* 0, and 1 for a host without adapter, count this client; a refused start (14, 16) must not be stopped. */
    if (result == VOKA_STATUS_SUCCESS || result == VOKA_STATUS_FAILED) atexit(stop_library);
    if (result != VOKA_STATUS_SUCCESS) exit(report(result));
}

static const char* kind_name(int type) {
    switch (type) {
    case NODE_TYPE_GROUP: return "a group";
    case NODE_TYPE_PROPERTY: return "a property";
    case NODE_TYPE_ACTION: return "an action";
    default: return "a node";
    }
}

/* Ends the program: `name` is not a child of `parent` of the kind that the path needs. */
static void report_missing(const char* path, node_tag_t parent, const char* name, int type) {
    node_tag_t other;
    VOKA_node_info info = {0};
    if (VOKA_get_node_tag(parent, name, &other, NODE_TYPE_ANY) == VOKA_STATUS_SUCCESS &&
        VOKA_get_node_description(other, &info) == VOKA_STATUS_SUCCESS && type != NODE_TYPE_ANY) {
        fprintf(stderr, "%s: %s is %s, not %s\n", path, name, kind_name(info.node_type), kind_name(type));
    } else {
        fprintf(stderr, "%s: cannot find %s\n", path, name);
    }
    exit(EXIT_FAILURE);
}

node_tag_t find_path(const char* path, int type) {
    char names[VOKA_VALUE_SIZE];
    copy_value(names, path);

    node_tag_t tag = VOKA_ROOT_TAG;
    const char* name = strtok(names, "/");
    if (name != NULL && strcmp(name, "ROOT") == 0) name = strtok(NULL, "/");
    while (name != NULL) {
        const char* next = strtok(NULL, "/");
        const int wanted = next != NULL ? NODE_TYPE_GROUP : type;
        node_tag_t child;
        if (VOKA_get_node_tag(tag, name, &child, wanted) != VOKA_STATUS_SUCCESS)
            report_missing(path, tag, name, wanted);
        tag = child;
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
