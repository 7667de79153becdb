/* What the examples share: starting the library, following a path, and reporting a call. */
#ifndef VOKA_EXAMPLES_CLIENT_H
#define VOKA_EXAMPLES_CLIENT_H

#include <voka/voka_api.h>

enum { EXIT_USAGE = 2 };

/* Starts the library, and has it stopped when the program ends if the start counted. Without an adapter, or when the
 * start is refused, the program ends here. */
void start_library(void);

/* The tag of the node at a path below ROOT, such as "Tarvex0/SerialNumber". Without one, the program ends here, saying
 * what the path names instead. */
node_tag_t find_path(const char* path, int type);

/* The group that holds a node. */
node_tag_t parent_of(node_tag_t tag);

/* Copies a client's text into a buffer of VOKA_VALUE_SIZE bytes. If it does not fit, the program ends here. */
void copy_value(char* buffer, const char* text);

/* Prints a line with the status code and the message of the call that has just returned `result`. */
void print_status(FILE* stream, VOKA_status_t result);

/* Prints a failure, or the notice that a success may leave. Returns the program's exit status. */
int report(VOKA_status_t result);

#endif
