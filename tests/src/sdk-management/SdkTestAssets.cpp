/*
 * Implements scripted SDK assets whose outcomes a test chooses, and the temporary folder their
 * asset files are loaded from. Calls and log lines go into one static journal, so their relative
 * order can be checked. Tasks meant to finish later are kept as sources in static containers until
 * the test calls Complete or Deliver. As all this state outlives a single test, ScriptScope resets
 * it, and it should exist before any asset is used.
 */
#include "src/sdk-management/SdkTestAssets.h"

#include <atomic>
#include <fstream>
#include <stdexcept>

#include <unistd.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/TypeRegistry.h"

namespace sdk_test {

using Brindle::SDKManagement::Runtime::PrivacyManager;

ENGINE_REGISTER_TYPE(ScriptedInitializer);
ENGINE_REGISTER_TYPE(ScriptedCheckTool);
ENGINE_REGISTER_TYPE(JournalingAdsAdapter);

std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// The statics are reset before the log sink is attached, so the journal starts with this test's
// own first line.
ScriptScope::ScriptScope() {
    Journal().clear();
    ScriptedInitializer::Pending().clear();
    ScriptedCheckTool::Held().clear();
    ScriptedCheckTool::Next = nullptr;
    ScriptedCheckTool::Hold = ScriptedCheckTool::Fail = false;
    ScriptedCheckTool::LastList = nullptr;
    AttachToCurrentRuntime();
}

void ScriptScope::AttachToCurrentRuntime() {
    // Only the Error level gets its own prefix; lines of any other level, warnings included, are
    // journaled as "log: ".
    _sink = engine::Log::AddSink([](const engine::LogLine& line) {
        Journal().push_back((line.Level == engine::LogLevel::Error ? "error: " : "log: ") + line.Text);
    });
}

// Held sources and shared records are released here because the statics would otherwise keep them
// until the process exits, long after the runtime.
ScriptScope::~ScriptScope() {
    ScriptedInitializer::Pending().clear();
    ScriptedCheckTool::Held().clear();
    ScriptedCheckTool::Next = nullptr;
    ScriptedCheckTool::LastList = nullptr;
}

// The call is journaled before the behaviour is chosen, so one that throws or returns no task
// still leaves its entry.
engine::Task<> ScriptedInitializer::Initialize(bool isOptIn) {
    Journal().push_back(Name() + ".Initialize(" + engine::ToText(isOptIn) + ")");
    if (Behaviour == "throw")
        throw std::runtime_error(Name() + " cannot start");
    if (Behaviour == "absent")
        return {};
    // From here on the caller gets a real task. A pending source is stored under the asset's name,
    // so a second pending call under the same name replaces the first, whose task Complete can
    // then no longer reach. "badid" and unknown behaviours complete at once.
    engine::TaskSource<> source;
    if (Behaviour == "fault")
        source.SetException(std::make_exception_ptr(std::runtime_error(Name() + " failed")));
    else if (Behaviour == "pending")
        Pending()[Name()] = source;
    else
        source.SetResult();
    return source.GetTask();
}

void ScriptedInitializer::OptIn() {
    Journal().push_back(Name() + ".OptIn");
}

void ScriptedInitializer::OptOut() {
    Journal().push_back(Name() + ".OptOut");
}

int32_t ScriptedInitializer::GetATPID() {
    if (Behaviour == "badid")
        throw std::runtime_error(Name() + " has no id");
    return Id;
}

void ScriptedInitializer::VisitFields(engine::FieldVisitor& v) {
    SDKInitializer::VisitFields(v);
    v("Id", Id);
    v("Behaviour", Behaviour);
}

std::map<std::string, engine::TaskSource<>>& ScriptedInitializer::Pending() {
    static std::map<std::string, engine::TaskSource<>> pending;
    return pending;
}

void ScriptedInitializer::Complete(const std::string& name, bool fail) {
    // An unknown name, or one already completed, makes at() throw std::out_of_range. The source is
    // copied out and its entry erased before it completes, so if completion leads to another
    // Initialize under this name, the new entry is kept.
    auto source = Pending().at(name);
    Pending().erase(name);
    if (fail)
        source.SetException(std::make_exception_ptr(std::runtime_error(name + " failed late")));
    else
        source.SetResult();
}

ScriptedCheckTool::Record ScriptedCheckTool::Next;
bool ScriptedCheckTool::Hold = false;
bool ScriptedCheckTool::Fail = false;
std::shared_ptr<const ScriptedCheckTool::AtpIdList> ScriptedCheckTool::LastList;

std::vector<engine::TaskSource<ScriptedCheckTool::Record>>& ScriptedCheckTool::Held() {
    static std::vector<engine::TaskSource<Record>> held;
    return held;
}

void ScriptedCheckTool::Deliver(Record record) {
    // The list is copied and emptied first, so a call that is held while these tasks complete
    // waits for the next Deliver and can't disturb the loop. All held calls receive the same
    // record.
    auto held = Held();
    Held().clear();
    for (auto& source : held)
        source.SetResult(record);
}

engine::Task<ScriptedCheckTool::Record> ScriptedCheckTool::CheckTarget(
    std::shared_ptr<const AtpIdList> atpIDList) {
    return Answer("CheckTarget", std::move(atpIDList));
}

engine::Task<ScriptedCheckTool::Record> ScriptedCheckTool::LoadAndShowCmpFlow(
    std::shared_ptr<const AtpIdList> atpIDList) {
    return Answer("LoadAndShowCmpFlow", std::move(atpIDList));
}

// The call and its list are recorded whatever the outcome. Fail takes precedence over Hold, and
// without either the task completes with Next, which is null until the test sets it.
engine::Task<ScriptedCheckTool::Record> ScriptedCheckTool::Answer(
    const std::string& call, std::shared_ptr<const AtpIdList> atpIDList) {
    Journal().push_back(Name() + "." + call);
    LastList = std::move(atpIDList);
    engine::TaskSource<Record> source;
    if (Fail)
        source.SetException(std::make_exception_ptr(std::runtime_error(Name() + " could not ask")));
    else if (Hold)
        Held().push_back(source);
    else
        source.SetResult(Next);
    return source.GetTask();
}

ScriptedCheckTool::Record MakeRecord(bool ios, bool gdpr, bool att, std::map<int32_t, bool> consent) {
    return std::make_shared<const PrivacyManager::PrivacyData>(
        ios, gdpr, att, std::make_shared<PrivacyManager::PrivacyData::ConsentMap>(std::move(consent)));
}

ResourceRoot::ResourceRoot() {
    static std::atomic<int> counter = 0;
    // The process id keeps test programs running in parallel apart, and the counter separates
    // roots within one process: the third root of process 4321 is sdk-assets-4321-2.
    _root = std::filesystem::temp_directory_path() /
            ("sdk-assets-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Process ids are reused, so a folder left by an earlier run that ended abruptly could have
    // the same name.
    std::filesystem::remove_all(_root);
    std::filesystem::create_directories(_root / "Resources");
    engine::AssetDatabase::Current().SetRoot(_root);
}

ResourceRoot::~ResourceRoot() {
    std::error_code ignored;
    // The overload with an error code is used because an exception leaving a destructor would end
    // the program.
    std::filesystem::remove_all(_root, ignored);
}

void ResourceRoot::Add(const std::string& folder, const std::string& name, const std::string& type,
                       const std::string& fields) {
    const auto dir = _root / "Resources" / folder;
    std::filesystem::create_directories(dir);
    // All texts go in unescaped, so `fields` must already be valid JSON: type
    // "ScriptedInitializer" with {"Id": 7} gives {"type": "ScriptedInitializer", "fields": {"Id":
    // 7}}. The temporary stream closes at the end of the statement, so the file is written out
    // when Add returns.
    std::ofstream(dir / (name + ".json")) << "{\"type\": \"" << type << "\", \"fields\": " << fields << "}\n";
}

}  // namespace sdk_test
