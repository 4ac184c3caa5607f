#pragma once
// The network take-over: brings the IPv4 parameters of "eth0" and the
// interface into line, once at start (2 s after the start-up thread entered
// its event loop, in the order address, gateway, mask) and on every
// non-cyclic read of the address, mask or gateway parameter while
// DHCP_STATUS is 1.
//
//   DHCP_STATUS  1                                  otherwise
//   address      interface -> IP_ADR_LO/_HIGH        stored address applied
//   gateway      interface -> STANDARD_GATEWAY_...   stored gateway applied
//   mask         interface (for the address in RAM)  stored mask applied with the
//                -> SUBNET_MASK_LO/_HIGH             address, when it is a valid mask
//
// Values taken from the interface are written through put_parameter_pre
// into both halves of the pair in RAM only (storage mode 0): the stored
// settings stay what the operator entered. An interface without the value
// gives 0.0.0.0.
//
// Threads: the GUI thread at start and the threads that read parameters;
// each call blocks while the network tools run. Without the hardware driver
// (HW_Device not yet created) nothing happens.

void InitIPAddress();
void InitGateway();
void InitNetMask();
