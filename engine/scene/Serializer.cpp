/*
 * Converts scenes, prefabs, the configuration and the editor's tags between engine state and JSON
 * text. Reading goes through ReadDocument, whose three results each caller turns into its own
 * messages and fallback. Writing builds the whole text in a JsonWriter and tests Ok() before
 * WriteTextFile, so a failed conversion does not overwrite the file. The content of an entity is
 * left to EntityManager; the code here handles the members around it. DeserializeTag records how
 * the tag file was found, and _SerializeTag relies on that record to decide whether it may
 * overwrite the file.
 */
#include "engine/scene/Serializer.h"

#include <new>
#include <string>
#include <string_view>

#include "engine/core/Application.h"
#include "engine/core/CoreEngine.h"
#include "engine/core/EngineLog.h"
#include "engine/core/FileSystem.h"
#include "engine/ecs/Entity.h"
#include "engine/ecs/EntityManager.h"
#include "engine/scene/Scene.h"
#include "engine/script/ScriptSystem.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Window.h"

namespace ENGINE {

namespace {

constexpr const char* kDefaultConfigPath = "\\Assets\\Config\\DefaultConfig.json";

// The name is joined unchecked, so callers test IsPlainName first; otherwise a name with
// separators could lead out of the prefab folder.
std::string PrefabPath(const std::string& name) { return "Assets\\Prefab\\" + name + ".prefab"; }

// The closing separator matters: without it "Assets\SceneOld\a.json" would pass the prefix test.
constexpr std::string_view kSceneFolder = "Assets\\Scene\\";

// A scene file's own "SCENE_PATH" decides which file a save of that scene
// replaces, so only a ".json" file below the scene folder is taken (either
// separator), never the configuration, another folder's files or the sources.
bool IsSceneFilePath(const std::string& path)
{
    const std::string engine = platform::ToEnginePath(path);
    if (engine.compare(0, kSceneFolder.size(), kSceneFolder) != 0) return false;
    constexpr std::string_view extension = ".json";
    if (engine.size() < extension.size() ||
        engine.compare(engine.size() - extension.size(), extension.size(), extension) != 0)
        return false;
    // Every part below the folder is a plain name: no "..", no empty or hidden part.
    size_t start = kSceneFolder.size();
    while (true) {
        // For "Assets\Scene\a\b.json" the first part starts at 13 and ends at 14, giving "a"; the
        // next starts at 15 and find returns npos, so substr runs to the end and gives "b.json",
        // the last part.
        const size_t end = engine.find('\\', start);
        if (!platform::IsPlainName(std::string_view(engine).substr(start, end - start))) return false;
        if (end == std::string::npos) return true;
        start = end + 1;
    }
}

// Reading or writing entities needs the engine and its entity manager to exist already.
EntityManager& Entities() { return *CoreEngine::GetEngine()->m_entityManager; }

// NotOpened stands for lost content as well as a failed open; with NotParsed the document still
// holds the error for the caller's message.
enum class ReadResult { Ok, NotOpened, NotParsed };

// Every file is read whole, then parsed; the callers log their own lines.
ReadResult ReadDocument(const std::string& path, Json::Document& document)
{
    std::string text;
    if (!platform::ReadTextFile(path, text)) return ReadResult::NotOpened;
    // A file of NUL bytes alone is what a crash leaves of a file whose data never
    // reached the disk: its text is lost, not an empty document.
    if (!text.empty() && text.find_first_not_of('\0') == std::string::npos) return ReadResult::NotOpened;
    return Json::Parse(document, text) ? ReadResult::Ok : ReadResult::NotParsed;
}

bool SetWindowTitle(const std::string& title)
{
    platform::Window* window = platform::GameWindow();
    // Before the window exists the title is not applied; both callers keep it in m_windowTitle
    // first.
    if (!window || !window->Exists()) return false;
    window->SetTitle(title);
    return true;
}

}  // namespace

ProcessWide<Serializer> Serializer::s_instance;

Serializer* Serializer::GetInstance()
{
    try {
        return s_instance.Get();
    } catch (const std::bad_alloc&) {
        StdoutLine("system Serializer failed to initialize. Aborting");
        return nullptr;
    }
}

void Serializer::DestroyInstance() { s_instance.Destroy(); }

void SerializeEntities(EntityManager& entities, JsonWriter& writer)
{
    // Writes a member, not a value, so the writer must be inside an open object.
    writer.Key("ENTITY");
    writer.StartArray();
    for (int id = 0; id < kMaxEntities; ++id) {
        Entity* entity = entities.GetEntity(id);
        // rfind from position 0 can match at the start alone, so "GT_Cam" is skipped and "MyGT_"
        // is written. The array has no gaps: if ids 0, 2 and 5 are written, they load into records
        // 0, 1 and 2.
        if (!entity->IsActive() || entity->GetTag().rfind("GT_", 0) == 0) continue;
        entities.SerializeEntity(*entity, writer);
    }
    writer.EndArray();
}

void DeserializeEntities(EntityManager& entities, const rapidjson::Document& document)
{
    if (!document.IsObject() || !document.HasMember("ENTITY")) {
        ConsoleLog("No entities to deserialize.");
        return;
    }
    const rapidjson::Value& list = document["ENTITY"];
    if (!list.IsArray()) {
        ConsoleLog("Serializer::DeserializeEntities: \"ENTITY\" is not an array.");
        return;
    }
    rapidjson::SizeType count = list.Size();
    if (count > rapidjson::SizeType(kMaxEntities)) {
        ConsoleLog("Serializer::DeserializeEntities: more than " + std::to_string(kMaxEntities) +
                   " entities; the rest are not loaded.");
        count = kMaxEntities;
    }
    // The entry's index is also the record's id; records from count upwards are not touched.
    for (rapidjson::SizeType i = 0; i < count; ++i)
        entities.DeserializeEntity(entities.GetEntity(int(i)), document, int(i));
}

bool Serializer::_SaveScene(Scene& scene)
{
    FileSystem* files = FileSystem::GetInstance();
    // A missing file is created once; if it still cannot be found, give up.
    if (!files->FindFile(scene.GetFile())) {
        FileSystem::EnsureFile(scene.GetPath());
        if (!files->FindFile(scene.GetFile())) {
            ConsoleLog("Serializer::_SaveScene: Path does not exist.");
            ConsoleLog("Scene could not be saved.");
            return false;
        }
    }
    const std::string fullPath = FileSystem::GetWorkingDirectory() + "\\" + scene.GetPath();
    // The search above went by file name; this tests the scene's own path, where a file of the
    // same name in another folder does not count.
    if (!platform::IsRegularFile(fullPath)) {
        ConsoleLog("Serializer::_SaveScene: Path does not exist.");
        ConsoleLog("Scene could not be saved.");
        return false;
    }

    JsonWriter writer;
    writer.StartObject();
    writer.Key("SCENE_NAME").String(scene.GetName());
    writer.Key("SCENE_PATH").String(scene.GetPath());
    writer.Key("SCENE_FILE").String(scene.GetFile());
    // The scene object holds no entities; these are the ones in the engine's entity manager at
    // this moment, whichever scene is passed in.
    SerializeEntities(Entities(), writer);
    writer.EndObject();
    if (!writer.Ok()) {
        ConsoleLog("Serializer::_SaveScene: failed to write the scene text.");
        ConsoleLog("Scene could not be saved.");
        return false;
    }
    if (!platform::WriteTextFile(scene.GetPath(), writer.Text())) {
        ConsoleLog("Serializer::_SaveScene: failed to open file.");
        ConsoleLog("Scene could not be saved.");
        return false;
    }
    return true;
}

bool Serializer::_LoadScene(Scene& scene)
{
    // The three failure exits come before the scene or an entity is changed, so a false result
    // leaves both as they were.
    Json::Document document;
    const ReadResult read = ReadDocument(scene.GetPath(), document);
    // The log is only seen in the editor: a scene that cannot be shown is also
    // said on standard error, with the file, so a player learns why the window is empty.
    if (read == ReadResult::NotOpened) {
        ConsoleLog("Serializer::_LoadScene: " + scene.GetFile() + " failed to load.");
        StderrLine("Scene file " + scene.GetPath() + " could not be read.");
        return false;
    }
    if (read == ReadResult::NotParsed) {
        ConsoleLog("Serializer::_DeserializeEntity: Document ParseError");
        ConsoleLog("Failed to Deserialize Scene: " + scene.GetFile() + ".");
        StderrLine("Scene file " + scene.GetPath() + " is not valid JSON (" + Json::ParseErrorText(document) + ").");
        return false;
    }
    if (!document.IsObject()) {
        ConsoleLog("Serializer::_LoadScene: " + scene.GetFile() + " is not a JSON object.");
        StderrLine("Scene file " + scene.GetPath() + " is not a JSON object.");
        return false;
    }
    // These end up in file paths: only plain names, and a path that a save may
    // overwrite (a scene file of the scene folder).
    std::string value;
    if (Json::Read(document, "SCENE_NAME", value) && platform::IsPlainName(value)) scene.SetName(value);
    // A scene saves to the file it was read from: a "SCENE_PATH" naming another
    // file (another scene, say) would make every save of this one replace it.
    if (Json::Read(document, "SCENE_PATH", value)) {
        // With the scene at "Assets\Scene\A.json", the value "Assets/Scene/A.json" is the same
        // file once both sides are converted and is stored with backslashes; "Assets\Scene\B.json"
        // is logged and refused.
        if (!IsSceneFilePath(value))
            ConsoleLog("Serializer::_LoadScene: SCENE_PATH \"" + value + "\" is not a .json file under " +
                       std::string(kSceneFolder) + "; keeping " + scene.GetPath() + ".");
        else if (platform::ToEnginePath(value) != platform::ToEnginePath(scene.GetPath()))
            ConsoleLog("Serializer::_LoadScene: SCENE_PATH \"" + value + "\" names another file than " +
                       scene.GetPath() + "; keeping " + scene.GetPath() + ".");
        else
            scene.SetPath(platform::ToEnginePath(value));
    }
    if (Json::Read(document, "SCENE_FILE", value) && platform::IsPlainName(value)) scene.SetFile(value);
    DeserializeEntities(Entities(), document);
    // Scripts come after the entities, so that what they run on loading finds the new scene's
    // entities in place.
    CoreEngine::GetEngine()->m_scriptSystem->ReloadAllScripts();
    return true;
}

bool Serializer::_SerializeEntity(Scene& scene)
{
    // Needs an existing, readable scene file: unlike _SaveScene it creates none, since the members
    // it keeps come from that file.
    Json::Document document;
    const ReadResult read = ReadDocument(scene.GetPath(), document);
    if (read == ReadResult::NotOpened) {
        ConsoleLog("Serializer::_SerializeEntity(Filepath): " + scene.GetFile() + " failed to open.");
        return false;
    }
    if (read == ReadResult::NotParsed || !document.IsObject()) {
        ConsoleLog("Serializer::_SerializeEntity(Filepath): Document ParseError");
        return false;
    }

    // Build the new "ENTITY" array on its own, then put its elements in the file's
    // document; every other member stays, in its order.
    JsonWriter entitiesText;
    // The object is there because SerializeEntities writes a key; parsing the text back gives a
    // value that can be put into the other document.
    entitiesText.StartObject();
    SerializeEntities(Entities(), entitiesText);
    entitiesText.EndObject();
    Json::Document fresh;
    if (!entitiesText.Ok() || !Json::Parse(fresh, entitiesText.Text())) {
        ConsoleLog("Serializer::_SerializeEntity: failed to write the entities.");
        return false;
    }
    rapidjson::Value& list = fresh["ENTITY"];
    // operator[] needs the member to exist. The assignment moves the array, whose memory still
    // belongs to fresh, so fresh must live until the document has been written; AddMember instead
    // gets a deep copy in the document's own allocator.
    if (document.HasMember("ENTITY"))
        document["ENTITY"] = list.Move();
    else
        document.AddMember("ENTITY", rapidjson::Value(list.Move(), document.GetAllocator()), document.GetAllocator());

    JsonWriter out;
    out.Write(document);
    if (!out.Ok()) {
        ConsoleLog("Serializer::_SerializeEntity: failed to write the scene text.");
        return false;
    }
    if (!platform::WriteTextFile(scene.GetPath(), out.Text())) {
        ConsoleLog("Serializer::_SerializeEntity: failed to open file for writing.");
        return false;
    }
    ConsoleLog("Entity in Scene Successfully Updated.");
    return true;
}

bool Serializer::SerializePrefab(const std::string& name, Entity* entity)
{
    ConsoleLog("Serializing Prefab.");
    if (!entity) {
        ConsoleLog("SerializePrefab(): entity is null.");
        return false;
    }
    if (!platform::IsPlainName(name)) {
        ConsoleLog("SerializePrefab(): invalid prefab name \"" + name + "\".");
        return false;
    }
    const std::string fullPath = FileSystem::GetWorkingDirectory() + "\\" + PrefabPath(name);
    if (!platform::IsRegularFile(fullPath)) {
        ConsoleLog("SerializePrefab(): File Does not Exist. Creating File...");
        FileSystem::EnsureFile(PrefabPath(name));
        FileSystem::GetInstance()->ScanDirectory("Assets");
        if (!platform::IsRegularFile(fullPath)) {
            ConsoleLog("SerializePrefab(): File could not be created.");
            return false;
        }
    }

    JsonWriter writer;
    writer.StartObject();
    Entities().SerializeArchetype(*entity, writer);
    writer.EndObject();
    if (!writer.Ok()) {
        ConsoleLog("SerializePrefab(): failed to write the prefab text.");
        return false;
    }
    if (!platform::WriteTextFile(fullPath, writer.Text())) {
        ConsoleLog("SerializePrefab(): failed to open file.");
        return false;
    }
    return true;
}

void Serializer::DeserializePrefab(const std::string& name, Entity* entity)
{
    ConsoleLog("Deserializing Prefab into Entity.");
    if (!entity) {
        ConsoleLog("DeserializePrefab(): entity is null.");
        return;
    }
    Json::Document document;
    // A name that is not plain counts as NotOpened without touching the disk; the entity is first
    // used after both failure results have been ruled out.
    const ReadResult read =
        platform::IsPlainName(name) ? ReadDocument(PrefabPath(name), document) : ReadResult::NotOpened;
    if (read == ReadResult::NotOpened) {
        ConsoleLog("DeserializePrefab(): File failed to open.");
        if (platform::IsPlainName(name) && platform::Exists(PrefabPath(name)))
            ConsoleLog("DeserializePrefab(): " + PrefabPath(name) + " cannot be read.");
        return;
    }
    if (read == ReadResult::NotParsed) {
        ConsoleLog("Parsing error. Failed to Parse Prefab file.");
        return;
    }
    Entities().DeserializeArchetype(entity, document);
}

bool Serializer::LoadConfig()
{
    Json::Document document;
    const std::string path = FileSystem::GetInstance()->GetConfigFolder() + "\\Config.json";
    const ReadResult read = ReadDocument(path, document);
    if (read == ReadResult::NotOpened) {
        StdoutLine("file failed to open");
        StderrLine("Configuration " + path + " could not be read; using " + kDefaultConfigPath + ".");
        return LoadDefaultConfig();
    }
    if (read == ReadResult::NotParsed) {
        StdoutLine("Error  : " + std::to_string(int(document.GetParseError())));
        StdoutLine("Offset : " + std::to_string(document.GetErrorOffset()));
        StdoutLine("failed to parse");
        StderrLine("Configuration " + path + " is not valid JSON (" + Json::ParseErrorText(document) + "); using " +
                   kDefaultConfigPath + ".");
        return LoadDefaultConfig();
    }
    // ApplyConfig may stop at a member of the wrong type; that does not bring in the default file,
    // which is for a Config.json that cannot be read or parsed.
    ApplyConfig(document);
    return true;
}

// Settings are applied as they are met and not rolled back. With a string CONSOLE_TITLE and a
// number as WIN_TITLE, the console title is set, false is returned and the window size is not
// looked at.
bool Serializer::ApplyConfig(const rapidjson::Document& document)
{
    if (!document.IsObject()) return false;
    std::string title;
    if (document.HasMember("CONSOLE_TITLE")) {
        if (!document["CONSOLE_TITLE"].IsString()) return false;
        title = document["CONSOLE_TITLE"].GetString();
    }
    // Without CONSOLE_TITLE this clears the earlier title, while a missing WIN_TITLE leaves
    // m_windowTitle alone.
    m_consoleTitle = title;  // the console's title; there is no console window here
    if (document.HasMember("WIN_TITLE")) {
        if (!document["WIN_TITLE"].IsString()) return false;
        m_windowTitle = document["WIN_TITLE"].GetString();
        SetWindowTitle(m_windowTitle);
    }
    if (document.HasMember("WIN_WIDTH")) {
        const rapidjson::Value& width = document["WIN_WIDTH"];
        if (!width.IsInt()) return false;
        if (width.GetInt() > 0) WindowWidth = width.GetInt();  // 0 or less keeps the default
        // The height is tied to the width: WIN_HEIGHT alone is ignored, and a WIN_WIDTH of 1280
        // without an integer WIN_HEIGHT sets WindowWidth to 1280 and then returns false.
        if (!document.HasMember("WIN_HEIGHT") || !document["WIN_HEIGHT"].IsInt()) return false;
        if (document["WIN_HEIGHT"].GetInt() > 0) WindowHeight = document["WIN_HEIGHT"].GetInt();
    }
    return true;
}

bool Serializer::LoadDefaultConfig()
{
    // Parse errors are not tested: a missing or broken file finds no key.
    Json::Document document;
    if (ReadDocument(kDefaultConfigPath, document) != ReadResult::Ok || !document.IsObject()) {
        StderrLine(std::string("Default configuration ") + kDefaultConfigPath +
                   " could not be read either; the window keeps its built-in size.");
        // The lookups below need an object; an empty one makes each of them find nothing.
        document.SetObject();
    }

    std::string title;
    if (document.HasMember("CONSOLE_TITLE") && document["CONSOLE_TITLE"].IsString())
        title = document["CONSOLE_TITLE"].GetString();
    m_consoleTitle = title;
    // title still holds the console title here, so a file with CONSOLE_TITLE "Game" and no
    // WIN_TITLE names the window "Game" too.
    if (document.HasMember("WIN_TITLE") && document["WIN_TITLE"].IsString()) title = document["WIN_TITLE"].GetString();
    m_windowTitle = title;
    if (!SetWindowTitle(title)) StdoutLine("fail to window title");
    // Here width and height stand alone: either may be missing, of the wrong type or not positive
    // without affecting the other.
    if (document.HasMember("WIN_HEIGHT") && document["WIN_HEIGHT"].IsInt() && document["WIN_HEIGHT"].GetInt() > 0)
        WindowHeight = document["WIN_HEIGHT"].GetInt();
    if (document.HasMember("WIN_WIDTH") && document["WIN_WIDTH"].IsInt() && document["WIN_WIDTH"].GetInt() > 0)
        WindowWidth = document["WIN_WIDTH"].GetInt();
    return true;
}

std::string Serializer::TagFilePath() const
{
    if (!m_tagFilePath.empty()) return m_tagFilePath;
    return FileSystem::GetInstance()->GetCurrentFolder() + "\\Editor\\Tags\\EditorTags.json";
}

bool Serializer::_SerializeTag()
{
    const std::string path = TagFilePath();
    // A file that exists but has not been read may hold tags missing from TagList, so it is not
    // overwritten. When there is no file, NotRead does not stop the save.
    const bool neverRead = m_tagFileState == TagFileState::NotRead && platform::Exists(path);
    if (neverRead) m_tagFileProblem = "the tags were never read from it";
    if (m_tagFileState == TagFileState::Unreadable || neverRead) {
        // Shutdown saves twice; one report is enough.
        if (!m_tagSkipReported) {
            const std::string line =
                "Serializer::_SerializeTag: " + path + " is left as it is: " + m_tagFileProblem + ".";
            ConsoleLog(line);  // on standard error too, as every failure line
            m_tagSkipReported = true;
        }
        return false;
    }

    JsonWriter writer;
    writer.StartObject();
    writer.Key("EDITORTAGS");
    writer.StartArray();
    for (const std::string& tag : TagList) writer.String(tag);
    writer.EndArray();
    writer.EndObject();
    if (!writer.Ok() || !platform::WriteTextFile(path, writer.Text())) {
        ConsoleLog("_SerializeTag() Failed to Save Tags!");
        return false;
    }
    // Without this, a first save that created the file in state NotRead would make the next one
    // refuse it as never read.
    m_tagFileState = TagFileState::Read;  // the file holds this list now
    return true;
}

void Serializer::KeepTagFile(const std::string& why)
{
    // Needs m_tagFilePath, which DeserializeTag sets at its start. The state lasts until the file
    // is read again, and _SerializeTag returns false meanwhile.
    m_tagFileState = TagFileState::Unreadable;
    m_tagFileProblem = why;
    ConsoleLog("Serializer::DeserializeTag: " + m_tagFilePath + ": " + why + ".");
}

void Serializer::DeserializeTag()
{
    if (m_tagFilePath.empty()) m_tagFilePath = TagFilePath();
    m_tagSkipReported = false;
    Json::Document document;
    const ReadResult read = ReadDocument(m_tagFilePath, document);
    if (read == ReadResult::NotOpened) {
        ConsoleLog("DeserializeTag(): Failed to open File. Loading Default Tags...");
        AddTag("");
        // A file that is absent may be created by a later save; one that exists but failed to open
        // could still hold the user's tags.
        if (platform::Exists(m_tagFilePath))
            KeepTagFile("it cannot be opened");
        else
            m_tagFileState = TagFileState::Missing;
        return;
    }
    if (read == ReadResult::NotParsed) {
        ConsoleLog("Deserialize Tag Parsing Error.Loading Default Tags...");
        AddTag("");
        KeepTagFile("it is not valid JSON (" + Json::ParseErrorText(document) + ")");
        return;
    }
    const Json::Value* tags = Json::FindArray(document, "EDITORTAGS");
    if (!tags) {
        KeepTagFile("it has no \"EDITORTAGS\" array");
        return;
    }
    // ["A", 5, "B"] adds both names but ends in KeepTagFile, because writing TagList back would
    // lose the 5.
    bool onlyNames = true;
    for (const Json::Value& tag : tags->GetArray()) {
        // The length is passed along so that a name with a NUL character inside is not cut there.
        if (tag.IsString())
            AddTag({tag.GetString(), tag.GetStringLength()});
        else
            onlyNames = false;
    }
    if (!onlyNames) {
        KeepTagFile("\"EDITORTAGS\" holds values that are not names");
        return;
    }
    // Reached when each value was a name, an empty array included; from here on a save may replace
    // the file.
    m_tagFileState = TagFileState::Read;
}

}  // namespace ENGINE
