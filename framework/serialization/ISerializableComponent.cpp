/*
 * Hands the component itself to Serializer and keeps the flags from which SerializationStart
 * replays events for earlier loads and saves.
 */
#include "framework/serialization/ISerializableComponent.h"

#include "framework/serialization/Serializer.h"

namespace KeldoGames::Serialization {

void ISerializableComponent::Load() {
    Serializer::Load(*this);
    _isLoaded = true;
    if (_isStartCalled) LoadEvent.Raise();
}

void ISerializableComponent::Save(bool updateStorage) {
    Serializer::Save(*this, updateStorage);
    _isSaved = true;
    if (_isStartCalled) SaveEvent.Raise();
}

void ISerializableComponent::SerializationAwake() {
    if (GetSerializationSettings().LoadOnAwake()) Load();
}

void ISerializableComponent::SerializationStart() {
    if (_isLoaded) LoadEvent.Raise();
    if (_isSaved) SaveEvent.Raise();
    // Set after both raises: a LoadEvent handler that calls Save() only sets _isSaved, and
    // SaveEvent is then raised once, above.
    _isStartCalled = true;
}

}  // namespace KeldoGames::Serialization
