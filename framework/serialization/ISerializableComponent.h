#pragma once
#include <string>

#include "framework/serialization/SerializationSettings.h"
#include "framework/serialization/StatesDictionary.h"
#include "platform/core/Event.h"

namespace KeldoGames::Serialization {

// A component whose named states persist under its settings' key. Implement it
// beside platform::Component; the standard behaviour below is the same for every
// implementation, so only the states and the settings are left to the class.
//
// Events are deferred until the first-enable moment (SerializationStart): a
// load or save before it only sets IsLoaded / IsSaved, and SerializationStart
// then raises LoadEvent (if loaded) and SaveEvent (if saved), once. From then
// on every Load() and Save() raises its event at once. IsLoaded and IsSaved only
// go from false to true.
//
// Load() and Save() let codec errors through (FormatError, OverflowError,
// RecordError): the component then is not marked loaded or saved and raises
// nothing; states applied before a bad one stay applied.
class ISerializableComponent {
public:
    virtual ~ISerializableComponent() = default;

    platform::Event<> LoadEvent;
    platform::Event<> SaveEvent;

    virtual const SerializationSettings& GetSerializationSettings() const = 0;
    bool IsLoaded() const { return _isLoaded; }
    bool IsSaved() const { return _isSaved; }

    virtual void Load();
    virtual void Save(bool updateStorage);

    // A new dictionary: one entry per stored field, in declaration order.
    virtual StatesDictionary GetSerializableStates() const = 0;
    // The same states added to `states` (given empty). A component that saves
    // often adds them in place, into the room of its last save's.
    virtual void FillSerializableStates(StatesDictionary& states) const { states = GetSerializableStates(); }
    // Sets each stored field whose name `states` holds; absent names leave
    // their fields as they are.
    virtual void SetSerializableStates(const StatesDictionary& states) = 0;

    // Reached through this interface only (implementations keep them private).
    // Called before every store access, to check or adjust the settings.
    virtual void ValidateSerializationSettings() {}
    // The object's creation moment: loads when the settings ask for it.
    virtual void SerializationAwake();
    // The object's first-enable moment: raises the deferred events.
    virtual void SerializationStart();

protected:
    bool _isStartCalled = false;

private:
    friend class Serializer;
    bool _isLoaded = false;
    bool _isSaved = false;
    // The last save's states and record, kept for their room.
    StatesDictionary _savedStates;
    std::string _savedRecord;
};

}  // namespace KeldoGames::Serialization
