#include "tests/common/AllocationProbe.h"

#include <cstdlib>
#include <new>

namespace {
thread_local bool tActive = false;
thread_local std::size_t tLargest = 0;
thread_local std::size_t tTotal = 0;
thread_local std::size_t tFailAbove = SIZE_MAX;

void Note(std::size_t n) {
    if (!tActive) return;
    if (n > tLargest) tLargest = n;
    tTotal += n;
}
} // namespace

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer owns malloc; its allocator reports every request to these hooks.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*,
                                                                          std::size_t),
                                                         void (*onFree)(const volatile void*));
namespace {
void OnMalloc(const volatile void*, std::size_t n) {
    Note(n);
}
void OnFree(const volatile void*) {}
const int kHooksInstalled = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
} // namespace
#else
// glibc's C allocation functions, replaced for the whole program so that requests made
// inside libraries are seen too; the C library's own implementations do the work.
extern "C" {
void* __libc_malloc(std::size_t n);
void* __libc_calloc(std::size_t count, std::size_t n);
void* __libc_realloc(void* p, std::size_t n);

void* malloc(std::size_t n) noexcept {
    Note(n);
    return __libc_malloc(n);
}
void* calloc(std::size_t count, std::size_t n) noexcept {
    std::size_t bytes = 0;
    Note(__builtin_mul_overflow(count, n, &bytes) ? SIZE_MAX : bytes);
    return __libc_calloc(count, n);
}
void* realloc(void* p, std::size_t n) noexcept {
    Note(n);
    return __libc_realloc(p, n);
}
}
#endif

// The test program's global allocation functions: malloc and free, failing requests above
// the probe's limit.
namespace {
void* Allocate(std::size_t n) {
    if (tActive && n > tFailAbove) {
        Note(n);
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t n) {
    return Allocate(n);
}
void* operator new[](std::size_t n) {
    return Allocate(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace allocprobe {

Probe::Probe(std::size_t failAbove) {
    tLargest = 0;
    tTotal = 0;
    tFailAbove = failAbove;
    tActive = true;
}
Probe::~Probe() {
    tActive = false;
    tFailAbove = SIZE_MAX;
}
std::size_t Probe::Largest() const {
    return tLargest;
}
std::size_t Probe::Total() const {
    return tTotal;
}

} // namespace allocprobe
