#pragma once

#include <map>
#include <memory>
#include <type_traits>
#include <typeindex>

namespace voka::sim {

/// Lets every firmware area keep records of its own on a host, adapter, port or function.
template <typename Owner>
class Stateful {
public:
    Stateful() = default;
    Stateful(const Stateful&) = delete;
    Stateful& operator=(const Stateful&) = delete;

    /// The owner's one `State`, made on first use: from the owner, if it has such a constructor.
    template <typename State>
    State& state() {
        std::shared_ptr<void>& slot = states_[typeid(State)];
        if (!slot) {
            if constexpr (!std::is_aggregate_v<State> && std::is_constructible_v<State, Owner&>)
                slot = std::make_shared<State>(static_cast<Owner&>(*this));
            else
                slot = std::make_shared<State>();
        }
        return *static_cast<State*>(slot.get());
    }

    /// Drops the record, as a reboot does with what the adapter keeps in memory.
    template <typename State>
    void forget() {
        states_.erase(typeid(State));
    }

private:
    std::map<std::type_index, std::shared_ptr<void>> states_;
};

}  // namespace voka::sim
