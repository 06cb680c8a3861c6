#pragma once
// Scripted stand-ins for the package's data assets, loaded from resource folders written by the
// test (ResourceRoot). Every call they receive goes into one shared journal, together with the log
// lines written meanwhile, so tests can check the order of both.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/TaskSource.h"
#include "engine/core/Log.h"
#include "sdk-management/Runtime/Initialize/SDKInitializer.h"
#include "sdk-management/Runtime/MobileAds/MobileAdsSDKAdapter.h"
#include "sdk-management/Runtime/Privacy/PrivacyCheckTool.h"

namespace sdk_test {

/// Calls as "<asset>.<operation>", log lines as "log: <text>" / "error: <text>".
std::vector<std::string>& Journal();

/// One test's use of the scripted assets: starts the journal empty, journals the log while it
/// lives, and drops every script setting and held task at both ends. Declare it after the
/// runtime, so held tasks are dropped while the runtime still exists.
class ScriptScope {
public:
    ScriptScope();
    ~ScriptScope();
    ScriptScope(const ScriptScope&) = delete;
    ScriptScope& operator=(const ScriptScope&) = delete;

    /// Journals the log of the runtime made since (log sinks belong to a runtime).
    void AttachToCurrentRuntime();

private:
    engine::Connection _sink;
};

/// An initializer whose Initialize does what its "Behaviour" field says:
///   "complete" (a completed task), "pending" (a task completed by Complete(name)), "throw" (throws
///   in the call), "fault" (a faulted task), "absent" (no task at all), "badid" (GetATPID throws).
class ScriptedInitializer : public Brindle::SDKManagement::Runtime::SDKInitializer {
public:
    ENGINE_OBJECT_TYPE(ScriptedInitializer)

    int Id = -1;
    std::string Behaviour = "complete";

    engine::Task<> Initialize(bool isOptIn) override;
    void OptIn() override;
    void OptOut() override;
    int32_t GetATPID() override;
    void VisitFields(engine::FieldVisitor& v) override;

    /// Completes the pending task of the named initializer; `fail` faults it instead.
    static void Complete(const std::string& name, bool fail = false);

private:
    friend class ScriptScope;
    static std::map<std::string, engine::TaskSource<>>& Pending();
};

/// A consent check tool that delivers Next (or, when Hold is set, a task completed by Deliver).
class ScriptedCheckTool : public Brindle::SDKManagement::Runtime::PrivacyCheckTool {
public:
    ENGINE_OBJECT_TYPE(ScriptedCheckTool)

    static Record Next;
    static bool Hold;
    static bool Fail;
    /// The list each call was handed, for identity checks.
    static std::shared_ptr<const AtpIdList> LastList;
    static void Deliver(Record record);
    /// Ends this tool as its asset database's end would (its references become absent).
    void Retire() { MarkDestroyed(); }

    engine::Task<Record> CheckTarget(std::shared_ptr<const AtpIdList> atpIDList) override;
    engine::Task<Record> LoadAndShowCmpFlow(std::shared_ptr<const AtpIdList> atpIDList) override;

protected:
    bool GetAdditionalConsentStatus(int32_t) override { return false; }

private:
    friend class ScriptScope;
    engine::Task<Record> Answer(const std::string& call, std::shared_ptr<const AtpIdList> atpIDList);
    static std::vector<engine::TaskSource<Record>>& Held();
};

/// An ads adapter that journals every call.
class JournalingAdsAdapter : public Brindle::SDKManagement::Runtime::MobileAdsSDKAdapter {
public:
    ENGINE_OBJECT_TYPE(JournalingAdsAdapter)

    void Initialize() override { Note("Initialize"); }
    void HideBanner() override { Note("HideBanner"); }
    void ShowBanner() override { Note("ShowBanner"); }
    void ShowMRec() override { Note("ShowMRec"); }
    void HideMRec() override { Note("HideMRec"); }
    void ShowInter(AdCallback) override { Note("ShowInter"); }
    void ShowReward(AdCallback, AdCallback) override { Note("ShowReward"); }
    bool IsReadyReward() override { return false; }
    bool IsReadyInter() override { return false; }
    void ResetInterval() override { Note("ResetInterval"); }

private:
    void Note(const std::string& call) { Journal().push_back(Name() + "." + call); }
};

/// A privacy record made of plain values.
Brindle::SDKManagement::Runtime::PrivacyCheckTool::Record MakeRecord(bool ios, bool gdpr, bool att,
                                                                     std::map<int32_t, bool> consent);

/// A fresh asset folder for the current runtime's asset database, removed when it goes away.
class ResourceRoot {
public:
    ResourceRoot();
    ~ResourceRoot();
    ResourceRoot(const ResourceRoot&) = delete;
    ResourceRoot& operator=(const ResourceRoot&) = delete;

    /// Writes assets/Resources/<folder>/<name>.json holding a data asset of `type` with `fields`
    /// (a JSON object text).
    void Add(const std::string& folder, const std::string& name, const std::string& type,
             const std::string& fields = "{}");
    const std::filesystem::path& Path() const { return _root; }

private:
    std::filesystem::path _root;
};

}  // namespace sdk_test
