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

/**
 * Call when a client starts, with the number of clients; above 1 nothing happens. Compares the host's functions with
 * the tree and rebuilds the tree if they differ, so fetch every tag again afterwards. Returns 1 when the host has no
 * function (last status 18), when a rebuild fails, or when the host still differs after three.
 */
VOKA_status_t backend_client_init(int client_count);

/**
 * Call when a client has left, with the number that remain; only 0 does anything. Switches the beacons off, leaves the
 * loopback modes and closes the drivers, until the next backend_client_init(). The tree stays.
 */
void backend_client_exit(int client_count);

/** Rebuilds the tree if the number of NIC functions has changed. Returns 1 when it did, else 0. */
VOKA_status_t refresh_voka_hierarchy(void);

/**
 * Writes a NIC function's PCI bus and function numbers ("0x4"), into VOKA_VALUE_SIZE bytes each, and its PCI domain.
 * Returns 1 when there is no such function.
 */
VOKA_status_t VOKA_backend_client_nic_bdf(int vx_port_number, char* bus_number, char* fun_number,
                                          unsigned int* domain_number);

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
