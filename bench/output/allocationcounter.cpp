/*
 * Counts the bytes the C heap holds by defining malloc, calloc, realloc, free and the aligned
 * allocators here, each forwarding to glibc's __libc_ entry points and adding or subtracting the
 * block's usable size. AllocationCounter only reads the two shared atomic totals, and resetPeak
 * must come before the work whose peak is wanted.
 */
#include "allocationcounter.h"

#include <malloc.h>

#include <atomic>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* pointer);
}

namespace {

std::atomic<std::size_t> bytesInUse{0};
std::atomic<std::size_t> peakInUse{0};

void* counted(void* pointer)
{
    if (pointer) {
        // Usable size is counted on both sides, so free subtracts exactly what was added without
        // any size being stored.
        const std::size_t now = bytesInUse += malloc_usable_size(pointer);
        std::size_t peak = peakInUse.load();
        // The peak only rises: a failed exchange reloads peak, and the loop ends once the stored
        // peak is at least now.
        while (now > peak && !peakInUse.compare_exchange_weak(peak, now)) {
        }
    }
    return pointer;
}

void uncount(void* pointer)
{
    if (pointer)
        bytesInUse -= malloc_usable_size(pointer);
}

} // namespace

void AllocationCounter::resetPeak()
{
    peakInUse = bytesInUse.load();
}

std::size_t AllocationCounter::inUse()
{
    return bytesInUse;
}

std::size_t AllocationCounter::peak()
{
    return peakInUse;
}

extern "C" {

void* malloc(std::size_t size)
{
    return counted(__libc_malloc(size));
}

void* calloc(std::size_t count, std::size_t size)
{
    return counted(__libc_calloc(count, size));
}

void* realloc(void* pointer, std::size_t size)
{
    // The old block leaves the count before the new one enters, since realloc may move or resize
    // it.
    uncount(pointer);
    return counted(__libc_realloc(pointer, size));
}

void free(void* pointer)
{
    uncount(pointer);
    __libc_free(pointer);
}

void* memalign(std::size_t alignment, std::size_t size)
{
    return counted(__libc_memalign(alignment, size));
}

void* aligned_alloc(std::size_t alignment, std::size_t size)
{
    return counted(__libc_memalign(alignment, size));
}

int posix_memalign(void** result, std::size_t alignment, std::size_t size)
{
    void* pointer = counted(__libc_memalign(alignment, size));
    if (!pointer)
        return 12; // ENOMEM
    *result = pointer;
    return 0;
}

} // extern "C"
