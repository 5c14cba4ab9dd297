#pragma once

// One active copy of the plug-in per process, kept in memory for good.

enum class ProcessClaim { Claimed, TakenByAnotherCopy, Failed };

// Claims the process for this copy of the plug-in, unless another copy
// (another file name, or the same file in another folder) has claimed it.
ProcessClaim ClaimProcess();
// Gives the claim back, for a copy that turned out not to run after all.
void ReleaseProcessClaim();

// Pins this library: the process keeps it mapped until it ends, whatever
// FreeLibrary calls follow, so no hook can ever point into unmapped code.
bool PinInMemory();
