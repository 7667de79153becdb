#pragma once

#include <functional>
#include <utility>

namespace voka::sim {

/// A departure from normal behaviour, for the commands or tool runs that meet its conditions. It
/// holds for all of them unless narrowed: `fail(1, 164, 1, 30).version(1).once()`.
template <typename Event>
class Rule {
public:
    using Condition = std::function<bool(const Event&)>;
    using Effect = std::function<void(Event&)>;

    explicit Rule(Effect effect) : effect_(std::move(effect)) {}

    Rule& where(Condition condition) {
        condition_ = [first = std::move(condition_), second = std::move(condition)](const Event& event) {
            return (!first || first(event)) && second(event);
        };
        return *this;
    }
    /// Only commands with this header version.
    Rule& version(unsigned wanted) {
        return where([wanted](const Event& event) { return event.version == wanted; });
    }
    /// Only the n-th from now on, counted from 1.
    Rule& nth(unsigned n) {
        first_ = last_ = n;
        return *this;
    }
    Rule& once() { return nth(1); }
    /// All but the next `count`.
    Rule& after(unsigned count) {
        first_ = count + 1;
        return *this;
    }

    /// How often the rule has taken effect.
    unsigned hits() const { return hits_; }

    /// Counts the event and, if the rule holds for it, takes effect.
    bool apply(Event& event) {
        if (condition_ && !condition_(event)) return false;
        if (++seen_ < first_ || seen_ > last_) return false;
        ++hits_;
        effect_(event);
        return true;
    }

private:
    Condition condition_;
    Effect effect_;
    unsigned first_ = 1;
    unsigned last_ = ~0U;
    unsigned seen_ = 0;
    unsigned hits_ = 0;
};

}  // namespace voka::sim
