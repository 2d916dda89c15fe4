// The automation script: timed steps (click, pause, dump, quit...) applied at the start of frames.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

struct ScriptStep {
    enum class Kind { Click, Touch, Key, Axis, Screenshot, Dump, Pause, Quit };
    double at = 0.0;
    Kind kind = Kind::Quit;
    std::string name; // click: button; key: key name; axis: axis name; screenshot/dump: file
    std::string phase; // touch: down|move|up; key: down|up
    double x = 0, y = 0; // touch position, pixels from the bottom-left
    std::optional<double> value; // axis value; empty releases the axis
    bool flag = false; // pause
};

class AutomationScript {
public:
    // Parses and checks the whole script; false with a message naming the step.
    bool Load(const std::string& inPath, std::string& outError);
    bool Parse(const nlohmann::json& inDoc, std::string& outError);
    const std::vector<ScriptStep>& Steps() const { return mSteps; }
    double LastStepTime() const;
    // Steps due at unscaled time inNow that have not been applied yet, in file order.
    std::vector<const ScriptStep*> TakeDue(double inNow);
    bool Finished() const { return mNext >= mSteps.size(); }

private:
    std::vector<ScriptStep> mSteps;
    size_t mNext = 0;
};
