#pragma once
// Watches the heap requests made on the current thread while a probe is alive, through
// operator new and the C allocation functions alike (Qt's containers, regions and images
// allocate with malloc): the largest single request, the sum of all requests, and
// optionally a size above which operator new fails with std::bad_alloc.
#include <cstddef>
#include <cstdint>

namespace allocprobe {

class Probe {
public:
    explicit Probe(std::size_t failAbove = SIZE_MAX);
    ~Probe();
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;

    std::size_t Largest() const;
    std::size_t Total() const;
};

} // namespace allocprobe
