/*
 * libvoka: every converged network adapter of the host as one tree of groups, properties and actions.
 *
 * Call VOKA_init(), walk the tree from VOKA_ROOT_TAG, get and set properties as text, run actions, and call
 * VOKA_exit(). Any number of processes may do so at once; within one process, calls must not overlap.
 *
 * Calls return 0 on success. Most failures return 1 and leave the specific code and message for
 * VOKA_get_last_status(). Read it after a success too: a change that needs a reboot leaves a notice there.
 * Any call returns VOKA_STATUS_INSUFFICIENT_MEMORY when memory runs out.
 */
#ifndef VOKA_API_H
#define VOKA_API_H

#include <stdio.h>

#include "voka/status.h"

#ifdef __cplusplus
extern "C" {
#endif

#pragma GCC visibility push(default)

/* ---- Sizes and records ---- */

/** Buffer sizes, terminator included, and array capacities. */
enum {
    VOKA_NAME_SIZE = 35,
    VOKA_VALUE_SIZE = 256,
    VOKA_DESCRIPTION_SIZE = 1696,
    VOKA_MESSAGE_SIZE = 600,
    VOKA_MAX_PARAMS = 6,
    VOKA_MAX_CHILDREN = 1075,
    VOKA_MAX_INSTANCES = 1024,
    VOKA_MAX_NEW_TAGS = 4097
};

/** The first byte of an action parameter that is not given. */
#define VOKA_PARAM_ABSENT '\xFF'

/** Names a node until that node is deleted or the tree is rebuilt. Tags of deleted nodes are used again. */
typedef int node_tag_t;
enum { VOKA_ROOT_TAG = 0 };

/** The kinds of node, and the filters of VOKA_get_child_tags(). */
enum {
    NODE_TYPE_ANY = 0,
    NODE_TYPE_GROUP = 1,
    NODE_TYPE_PROPERTY = 2,
    NODE_TYPE_ACTION = 3,
    NODE_TYPE_SYMLINK = 4, /**< lookups and listings see a link with the kind of its destination */
    NODE_FILTER_READONLY = 5,
    NODE_FILTER_WRITABLE = 6,
    NODE_FILTER_SETTABLE = 7
};

enum { PROPERTY_FLAG_READONLY = 1, PROPERTY_FLAG_SAVED = 2 };

/** How the text of a property or parameter is checked. */
enum {
    DATATYPE_STRING = 0,    /**< minval to maxval characters */
    DATATYPE_INTEGER = 1,   /**< a number from minval to maxval; "0x" makes it hexadecimal */
    DATATYPE_IPADDRESS = 2, /**< dotted IPv4, or IPv6, which is rewritten in its full form */
    DATATYPE_SUBNETMASK = 3,
    DATATYPE_LIST = 4 /**< one item of a comma-separated list, in any case */
};

typedef struct VOKA_node_info {
    char node_desc[VOKA_DESCRIPTION_SIZE];
    unsigned char node_type;
    unsigned char data_type; /**< this field and the bounds are written for properties only */
    int minval;
    int maxval;
} VOKA_node_info;

typedef struct VOKA_param {
    unsigned char mandatory;
    char param_name[VOKA_NAME_SIZE];
    char param_desc[VOKA_DESCRIPTION_SIZE];
    unsigned char datatype;
    char list[VOKA_VALUE_SIZE];
    int minval;
    int maxval;
} VOKA_param;

typedef struct VOKA_param_info {
    int param_count;
    VOKA_param params[VOKA_MAX_PARAMS];
} VOKA_param_info;

/** The run of an action that created a group. */
typedef struct VOKA_persistency_info {
    node_tag_t action;
    node_tag_t context;
    char params[VOKA_MAX_PARAMS][VOKA_VALUE_SIZE];
} VOKA_persistency_info;

/* ---- Start and stop ---- */

/**
 * Counts a client; the first client of a process discovers the adapters and builds the tree.
 * Returns 0; 1 when the host has no adapter (the client is counted all the same, and the tree is ROOT alone);
 * 14 when another process's start took more than 3 seconds, and 16 when memory ran out (the client is not counted).
 */
VOKA_status_t VOKA_init(void);

/** Uncounts a client; the last one takes the tree down. Returns 0. */
VOKA_status_t VOKA_exit(void);

/** Copies the code and the message (VOKA_MESSAGE_SIZE bytes) that the previous call left. Returns 0. */
VOKA_status_t VOKA_get_last_status(VOKA_status_t* status_code, char* status_string);

/** The messages of codes 0 to 15. */
extern const char* const voka_error_strings[VOKA_FIRST_BACKEND_STATUS];

/* ---- Browsing: no adapter is touched or locked; a tag or an argument that does not fit returns 1 ---- */

/**
 * Finds the child of a group by its name ("Tarvex0"), in any case, and its kind (or NODE_TYPE_ANY). The name is read
 * no further than VOKA_NAME_SIZE bytes: one that does not end within them matches nothing.
 */
VOKA_status_t VOKA_get_node_tag(node_tag_t parent, const char* name, node_tag_t* tag, int type);

/** Writes a node's name, with its number for an instance, into VOKA_NAME_SIZE bytes. `type` must be its kind. */
VOKA_status_t VOKA_get_node_name(node_tag_t tag, char* name, int type);

/** Finds the group that holds a node. ROOT is its own parent. */
VOKA_status_t VOKA_get_parent_tag(node_tag_t child, node_tag_t* parent);

/** Lists a group's children of one kind or filter, in order. `ctags` needs room for VOKA_MAX_CHILDREN tags. */
VOKA_status_t VOKA_get_child_tags(node_tag_t tag, node_tag_t* ctags, unsigned int* count, int type);

/** Describes a node; a link answers for its destination. */
VOKA_status_t VOKA_get_node_description(node_tag_t tag, VOKA_node_info* node_info);

/** Describes the parameters of an action. */
VOKA_status_t VOKA_get_param_info(node_tag_t tag, VOKA_param_info* param_info);

/**
 * Lists in ascending order the instance numbers of the group type `name` ("Target", in that case) below a group.
 * `instance_array` needs room for VOKA_MAX_INSTANCES numbers. A name that does not end within VOKA_NAME_SIZE bytes
 * lists none.
 */
VOKA_status_t VOKA_get_valid_instances(node_tag_t parent, const char* name, int* instance_array, int* count);

/* ---- Values and actions: each call locks its adapter, and returns 14 when that takes more than 3 seconds ---- */

/**
 * Reads the property `tag` of the group `parent`. `val` must hold VOKA_VALUE_SIZE bytes whatever `len` says;
 * a `len` above that is refused. A CHAP secret reads as "********".
 */
VOKA_status_t VOKA_get_property_val(node_tag_t parent, node_tag_t tag, char* val, int len);

/**
 * Checks the text `val` against the property's datatype and bounds, and applies it. A refusal returns 1 with the
 * last status 10 (read-only), 6 (invalid), 7 (out of range) or 8 (length). An IPv6 address is rewritten in place
 * to its full form, so `val` must be a writable buffer of VOKA_VALUE_SIZE bytes.
 */
VOKA_status_t VOKA_set_property_val(node_tag_t parent, node_tag_t tag, char* val, int len);

/**
 * Runs an action on a group that offers it. `params` are in the order of VOKA_get_param_info(); one that is not
 * given starts with VOKA_PARAM_ABSENT, and is zeroed in place (or refused with the last status 9, if mandatory).
 * `voka_new_tags`, unless null, needs room for VOKA_MAX_NEW_TAGS: its first entry is set to 0, and then it receives
 * the tags of the groups that the action creates, without an end marker. The call waits for the semaphore of the
 * adapter that holds the context group.
 */
VOKA_status_t VOKA_do_action(node_tag_t context_group_tag, node_tag_t action,
                             char params[VOKA_MAX_PARAMS][VOKA_VALUE_SIZE], node_tag_t* voka_new_tags);

/** Brings a group's instances in line with the adapter. Returns 0 or 14; a failure shows in the last status only. */
VOKA_status_t VOKA_refresh_group(node_tag_t group_tag);

/* ---- Saving and restoring the configuration ---- */

/** Lists the groups that actions created, oldest first. `count` is the room in `gtags`; too little returns 11. */
VOKA_status_t VOKA_get_persistent_nodes(node_tag_t* gtags, int* count);

/** Tells how an action created a group. Returns 1 when none did, or when its group or the action is gone. */
VOKA_status_t VOKA_get_persistence_info(node_tag_t node, VOKA_persistency_info* pinfo);

/** A node itself, valid as long as its tag. */
struct node;

/** The node that a tag names, or null. */
struct node* get_node(node_tag_t tag);

/**
 * Writes a line for every group that an action created, and one for every property below `node` (normally ROOT)
 * whose PROPERTY_FLAG_ is in `flags`. A line that would hold "|" or a line feed within a field is left out and logged.
 * A value that cannot be read is left out: one that the adapter refuses (the QCN settings of a VX2, VX3 or Pellion,
 * with 326), and one of an adapter whose semaphore another process held for 3 seconds. After the second kind the last
 * status is 14, and the stream lacks those values: save again later, and keep the former file until a save ends
 * without 14. Otherwise the last status is that of the last value read, which may be a refusal of the first kind.
 */
void save_node(struct node* node, FILE* fp, unsigned int flags);

/**
 * Replays what save_node() wrote, without validating or locking. Each line is replayed on its own: one that fails, in
 * whatever way, is passed over and the next one is replayed. Returns 0. The last status is not reset: it holds the
 * refusal of the last line that recorded one, which need not be the last line, and says nothing of the others. A
 * SYMLINK line whose link would lead back to its own group (its destination is that group, holds it, or reaches it
 * through links already made) is passed over with the status 6.
 * The stream is run as a script: a GROUP line runs any action that it names, an erase or a flash included.
 */
VOKA_status_t restore_hm(FILE* fp);

/* ---- Log and memory accounting ---- */

extern FILE* voka_log_fp;        /**< the open log, or null */
extern int voka_debug_level;     /**< 0 nothing, 1 fatal ... 6 debug */
extern int voka_debug_subsystem; /**< bit 0: entries of the public calls; bit 1: all others */
/**
 * The allocation count: raised by every voka_dmalloc call, one that finds no memory too, and lowered by every
 * voka_dfree call, one given null too. The library gives each block it takes back through voka_dfree, and each
 * allocation that failed as voka_dfree(null), so the count is that of its nodes and buffers alive.
 */
extern int voka_counter;

/* ---- Helpers ---- */

/**
 * The parameter of an action that has this name, in any case, or null; null too for a name that does not end within
 * VOKA_NAME_SIZE bytes. The record stays valid for good.
 */
const VOKA_param* voka_internal_get_param(struct node* action, const char* param_name);

/*
 * Comma-separated lists in buffers of VOKA_VALUE_SIZE bytes. `flag` 0 compares exactly, 1 in any case. A list or an
 * item that does not end within VOKA_VALUE_SIZE bytes is taken for none: a search gives null, a delete or an add 1.
 */

/** The place in `list` of the first item equal to `val`, or null. */
char* voka_internal_list_search(char* list, const char* val, int flag);
/** Removes the first item equal to `val`. Returns 1 when there is none. */
VOKA_status_t voka_internal_list_del(char* list, const char* val, int flag);
/** Appends `val`. Returns 1 when it is there already or does not fit. */
VOKA_status_t voka_internal_list_add(char* list, const char* val, int flag);

/* Arrays of `max` bits, least significant bit of each byte first. A bit number outside the array gives -1. */

/** A zeroed array of `n` bits for free_bitfield(); null for no bits or no memory. */
unsigned char* alloc_bitfield(int n);
void free_bitfield(unsigned char* b);
/** The bit's value within its byte (1, 2, 4 ... 128), or 0. */
int is_set(const unsigned char* b, int max, int n);
/** The lowest bit that is set, or -1. */
int get_first_one(const unsigned char* b, int max);
/** The lowest bit that is clear, or -1. */
int get_first_zero(const unsigned char* b, int max);
int set_bit(unsigned char* b, int max, int n);
int clear_bit(unsigned char* b, int max, int n);

#pragma GCC visibility pop

#ifdef __cplusplus
}
#endif

#endif
