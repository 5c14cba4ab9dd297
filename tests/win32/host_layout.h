#pragma once

// The host laid out in the harness image: code routines at the call sites,
// jumps at the function addresses, variables at their addresses. Every host
// address is moved by the harness's own load delta.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

uintptr_t HarnessLoadDelta();
uint8_t* HostAt(uint32_t address);

template <typename T>
T& HostValue(uint32_t address) {
    return *reinterpret_cast<T*>(HostAt(address));
}

// Lifts the page protection of the host range and checks that it sits where
// the host's addresses say. False when the image is not laid out as expected.
bool OpenHostRange();

// Writes the host: the release marker at `markerAddress` (0: none), the
// routines around the call sites, the check and music routines, the jumps to
// the harness's host functions, and the variables' start values.
void LayOutHost(uint32_t markerAddress);

// Makes the host's code pages read-and-execute only, as the host's own loader
// leaves them; the plug-in must lift the protection for every write.
bool ProtectHostCode();
// Every part of the host's code pages whose protection is not
// read-and-execute, as "address: protection" lines; empty when all are.
std::string HostCodeProtectionFaults();

// The host's frame loop: runs the routine that holds an event's call site.
void RunHostRoutine(uint32_t callSite);
// The host's user-track player reaching its build or free call.
void RunListCall(uint32_t callSite);
int32_t RunUserTrackCheck();
// The host's own call of its music routine, on the host's music object.
void RunMusicService();
// Calls of the routine that did its work on the host's music object, and
// calls on any other object (ECX not kept on the way).
uint32_t MusicServiceCalls();
uint32_t MusicServiceWrongObjectCalls();
// The routine's bytes as they stand now (the whole routine).
std::vector<uint8_t> MusicServiceBytes();
// Another call of the music routine in the host's code, as a host that calls
// it from a second place would have.
void SecondCallOfTheMusicRoutine();

// Where the call instruction at `callSite` goes; 0 when no call is there.
uintptr_t CallTarget(uint32_t callSite);
// What each call site called as the host was laid out.
uintptr_t OriginalCallee(uint32_t callSite);
// Changes to the laid-out host, as another program could make them before the
// plug-in loads: a call at `callSite` to `target`, a jump at `address`.
void WriteCall(uint32_t callSite, uintptr_t target);
void WriteJump(uint32_t address, uintptr_t target);
bool IsInsideModule(uintptr_t address, const char* moduleName);
