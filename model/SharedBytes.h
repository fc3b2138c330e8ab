#pragma once
// An immutable byte string whose copies share one buffer. Pictures travel with their items
// (drawing copies, the clipboard, stacking moves), and copying an item must not copy the
// megabytes of its picture file.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class SharedBytes {
public:
    using const_iterator = std::vector<std::uint8_t>::const_iterator;

    SharedBytes() = default;
    SharedBytes(std::vector<std::uint8_t> bytes)
        : bytes_(bytes.empty()
                     ? nullptr
                     : std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes))) {}

    std::size_t size() const { return bytes_ ? bytes_->size() : 0; }
    bool empty() const { return size() == 0; }
    // Null when empty.
    const std::uint8_t* data() const { return bytes_ ? bytes_->data() : nullptr; }
    const_iterator begin() const { return bytes_ ? bytes_->begin() : Empty().begin(); }
    const_iterator end() const { return bytes_ ? bytes_->end() : Empty().end(); }
    std::uint8_t operator[](std::size_t i) const { return (*bytes_)[i]; }
    void clear() { bytes_.reset(); }

    friend bool operator==(const SharedBytes& a, const SharedBytes& b) {
        return a.bytes_ == b.bytes_ || a.View() == b.View();
    }
    friend bool operator==(const SharedBytes& a, const std::vector<std::uint8_t>& b) {
        return a.View() == b;
    }

private:
    static const std::vector<std::uint8_t>& Empty() {
        static const std::vector<std::uint8_t> empty;
        return empty;
    }
    const std::vector<std::uint8_t>& View() const { return bytes_ ? *bytes_ : Empty(); }

    std::shared_ptr<const std::vector<std::uint8_t>> bytes_;
};
