#pragma once
// The screen frame chosen at launch: the design size every screen lays itself out on, and
// where a centred 640 x 960 frame sits inside it. Filled once, read-only afterwards.
// Main thread only.
#include "engine/base/Math.h"
#include "engine/base/Ref.h"

#include <string>

class XYSceneControll : public engine::Ref {
  public:
    // Created on first use, never destroyed.
    static XYSceneControll* getInstance();

    virtual engine::Size getDesignSize() const { return m_designSize; }
    // Stores the size and derives the centred frame's offsets from it.
    virtual void setDesignSize(const engine::Size& size);
    virtual engine::Vec2 getScenePosition() const { return m_scenePosition; }
    virtual float getSceneOffsetX() const { return m_sceneOffsetX; }
    virtual float getSceneOffsetY() const { return m_sceneOffsetY; }
    virtual engine::Vec2 getOriginInScene() const { return m_originInScene; }

    void setHomeStr(const std::string& text) { m_homeStr = text; }
    const std::string& getHomeStr() const { return m_homeStr; }
    void setCliendId(const std::string& id) { m_cliendId = id; }
    const std::string& getCliendId() const { return m_cliendId; }
    void setAgentId(const std::string& id) { m_agentId = id; }
    const std::string& getAgentId() const { return m_agentId; }
    void setServerId(int id) { m_serverId = id; }
    int getServerId() const { return m_serverId; }
    void setConUrl(const std::string& url) { m_conUrl = url; }
    const std::string& getConUrl() const { return m_conUrl; }

  private:
    XYSceneControll() = default;

    engine::Size m_designSize{640, 960};
    engine::Vec2 m_scenePosition;
    float m_sceneOffsetX = 0;
    float m_sceneOffsetY = 0;
    engine::Vec2 m_originInScene;
    std::string m_homeStr;
    std::string m_cliendId;
    std::string m_agentId;
    int m_serverId = 0;
    std::string m_conUrl;
};
