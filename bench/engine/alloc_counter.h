#pragma once

/// Heap allocations through operator new since the program started.
long long AllocationCount();
