/*
 * Turns the camera's data file into checked values and those values into the follower's settings.
 * Loading reads and checks one field after another, and the first failure ends it with an error
 * text and no data. The settings step then pairs the loaded numbers with the hole's sizes, giving
 * one zoom factor per size.
 */
#include "game/hole/CameraFollowerData.h"

#include "platform/core/DataFile.h"

CameraFollower::Settings CameraFollowerData::Settings(const std::vector<float>& holeSizes) const {
    CameraFollower::Settings s;
    s.offset = _offset;
    s.smoothTime = _smoothTime;
    s.maxSpeed = _maxSpeed;
    // Only the growth beyond size 1 is scaled: with sizeZoom 0.7, size 1 gives 1.0 and size 2
    // gives 1.7.
    for (float size : holeSizes) s.holeSizeFactors.push_back(1.0f + sizeZoom * (size - 1.0f));
    // With no sizes given, a single neutral factor keeps the list from being empty.
    if (s.holeSizeFactors.empty()) s.holeSizeFactors.push_back(1.0f);
    return s;
}

CameraFollowerDataResult LoadCameraFollowerData(const std::filesystem::path& file) {
    CameraFollowerDataResult result;
    CameraFollowerData data;
    try {
        const platform::DataReader document = platform::DataReader::Load(file);
        if (!document.Json().is_object()) document.Fail("", "must be an object of named values");
        const std::vector<float> offset = document.FloatList("_offset");
        if (offset.size() != 3) document.Fail("_offset", "must hold three numbers, x, y and z");
        // Above and behind the hole: a camera at or below the ground, or in
        // front of the hole looking back, would show nothing of the level.
        if (offset[1] <= 0.0f) document.Fail("_offset", "y must be above the hole (greater than 0)");
        if (offset[2] >= 0.0f) document.Fail("_offset", "z must be behind the hole (less than 0)");
        data._offset = {offset[0], offset[1], offset[2]};
        struct Range {
            const char* key;
            float* value;
            float lo, hi;
        };
        for (const Range& r : {Range{"_smoothTime", &data._smoothTime, 0.001f, 10.0f},
                               Range{"_maxSpeed", &data._maxSpeed, 0.001f, 10000.0f},
                               Range{"pitch", &data.pitch, 1.0f, 89.0f},
                               Range{"fieldOfView", &data.fieldOfView, 10.0f, 120.0f},
                               Range{"sizeZoom", &data.sizeZoom, 0.0f, 2.0f}}) {
            *r.value = document.Float(r.key, *r.value);
            // Written as not inside the range, so that a NaN, which fails both comparisons, is
            // refused too.
            if (!(*r.value >= r.lo && *r.value <= r.hi)) document.Fail(r.key, "is out of range");
        }
    } catch (const platform::DataError& e) {
        result.error = e.what();
        return result;
    }
    // Set only after every check has passed, so a result never holds half-read data.
    result.data = data;
    return result;
}
