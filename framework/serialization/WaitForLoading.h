#pragma once
#include <memory>
#include <vector>

#include "framework/serialization/ISerializableComponent.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace KeldoGames::Serialization {

class SerializationCenter;

// Keeps a routine waiting until the given components have all loaded, or, with
// none given, until the serialization center has run LoadAll. Polled once per
// frame by the routine scheduler. A component destroyed while waited on keeps
// the loaded state it last had.
class WaitForLoading : public platform::CustomYieldInstruction {
public:
    // MissingComponentError "Serialization Center Was Not Found" when
    // `waitForThem` is empty and there is no center.
    explicit WaitForLoading(std::vector<ISerializableComponent*> waitForThem = {});

    bool KeepWaiting() override;

private:
    struct Waited {
        ISerializableComponent* component;
        std::shared_ptr<platform::LifeToken> life;  // empty when not a scene component
        bool loaded;                                // last state seen while alive
    };
    std::vector<Waited> _waitForThem;
    platform::Ref<SerializationCenter> _serializationCenter;
};

}  // namespace KeldoGames::Serialization
