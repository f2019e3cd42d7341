#pragma once
// One scene: a named JSON file of entities. Owned by the SceneManager.
#include <string>

namespace ENGINE {

class Scene {
public:
    Scene(std::string name, std::string path, std::string file, int id);
    virtual ~Scene() = default;

    virtual bool _Save();
    virtual void _SaveEntities();
    virtual void _Init();
    virtual bool _Load();
    // The script update once per due step, then physics once, whatever the count.
    virtual void _Update(unsigned steps);
    virtual void _Free();
    // Deletes every active entity in index order.
    virtual void _Unload();

    void SetName(const std::string& name) { m_name = name; }
    std::string GetName() const { return m_name; }
    void SetPath(const std::string& path) { m_path = path; }
    std::string GetPath() const { return m_path; }
    void SetFile(const std::string& file) { m_file = file; }
    std::string GetFile() const { return m_file; }
    void SetId(int id) { m_id = id; }
    int GetId() const { return m_id; }

private:
    std::string m_name;
    std::string m_path;
    std::string m_file;
    int m_id = 0;
};

}  // namespace ENGINE
