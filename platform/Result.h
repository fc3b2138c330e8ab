#pragma once
// How every fallible operation of the program reports: it returns a Result, which holds
// either the value (nothing, for Result<void>) or a Failure that says what went wrong in
// words a user can be shown. No exceptions cross a library's boundary, and no operation
// reports through out-parameters or sentinel values.
//
//     Result<int> Parse(const QString& text);
//     if (const Result<int> n = Parse(text)) Use(*n);
//     else ShowMessage(n.Error());
//
//     Result<> Save();          // success: return {};  failure: return Failure(text);
//
// A caller that answers kinds of failure differently (a file that cannot be opened is
// reported otherwise than a damaged one) reads the failure's kind; most failures are
// Failure::Kind::Other.
#include <QString>

#include <cassert>
#include <optional>
#include <utility>
#include <variant>

struct Failure {
    enum class Kind {
        Other,
        CannotOpen, // the file or device could not be opened or read at all
        Damaged,    // it was read, but its content is not what it claims to be
    };

    QString message;
    Kind kind = Kind::Other;

    explicit Failure(QString text, Kind why = Kind::Other) : message(std::move(text)), kind(why) {}
};

template <typename T = void> class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}

    bool Ok() const { return state_.index() == 0; }
    explicit operator bool() const { return Ok(); }

    // The value; only when Ok().
    T& Value() & {
        assert(Ok());
        return std::get<0>(state_);
    }
    const T& Value() const& {
        assert(Ok());
        return std::get<0>(state_);
    }
    T&& Value() && {
        assert(Ok());
        return std::get<0>(std::move(state_));
    }
    T& operator*() & { return Value(); }
    const T& operator*() const& { return Value(); }
    T* operator->() { return &Value(); }
    const T* operator->() const { return &Value(); }
    // The value, or fallback on failure.
    T ValueOr(T fallback) const& { return Ok() ? std::get<0>(state_) : std::move(fallback); }

    // What went wrong; empty when Ok().
    QString Error() const { return Ok() ? QString() : std::get<1>(state_).message; }
    // The failure itself, to hand on or to tell its kind; only when !Ok().
    const Failure& GetFailure() const {
        assert(!Ok());
        return std::get<1>(state_);
    }

private:
    std::variant<T, Failure> state_;
};

template <> class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure) : failure_(std::move(failure)) {}

    bool Ok() const { return !failure_.has_value(); }
    explicit operator bool() const { return Ok(); }
    QString Error() const { return failure_ ? failure_->message : QString(); }
    const Failure& GetFailure() const {
        assert(!Ok());
        return *failure_;
    }

private:
    std::optional<Failure> failure_;
};
