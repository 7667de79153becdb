/*
 * libvoka: operations for the process that hosts the library.
 *
 * Call them between VOKA_init() and the last VOKA_exit(), while no other call runs in the process. They take no
 * adapter lock. `vx_port_number` is a function's number, from 1, among the host's NIC or iSCSI functions, and
 * `driver_type` says which: 1 iSCSI, 2 NIC. Payloads are the firmware's little-endian byte images.
 */
#ifndef VOKA_BACKEND_API_H
#define VOKA_BACKEND_API_H

#include <stdint.h>

#include "voka/voka_api.h"

#ifdef __cplusplus
extern "C" {
#endif

#pragma GCC visibility push(default)

/** The messages of codes 16 to 341, at the index code - VOKA_FIRST_BACKEND_STATUS. */
extern const char* const voka_backend_error_strings[VOKA_STATUS_MAX_ERROR_CODE_VALUE - VOKA_FIRST_BACKEND_STATUS + 1];

/* ---- Clients coming and going ---- */

/* ---- Nodes and text ---- */

/* ---- Firmware commands that the tree does not use ---- */

/* ---- Link configuration ---- */

/* ---- VPD and MAC addresses ---- */

/* ---- NIC functions ---- */

/* ---- iSCSI ---- */

/* ---- Core dumps ---- */

/* ---- Flashing through mailbox commands ---- */

#pragma GCC visibility pop

#ifdef __cplusplus
}
#endif

#endif
