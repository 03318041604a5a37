/*
 * Halves the surplus of the design size over 640 x 960 into offsets kept for the session.
 */
#include "shell/XYSceneControll.h"

#include "core/GameSession.h"

XYSceneControll* XYSceneControll::getInstance() {
    return GameSession::current().one<XYSceneControll>([] { return new XYSceneControll(); });
}

void XYSceneControll::setDesignSize(const engine::Size& size) {
    m_designSize = size;
    // A 768 x 1024 design gives offsets of 64 and 32, and an origin in scene of (-64, -32).
    m_sceneOffsetX = (size.width - 640) * 0.5f;
    m_sceneOffsetY = (size.height - 960) * 0.5f;
    m_scenePosition = {m_sceneOffsetX, m_sceneOffsetY};
    m_originInScene = {-m_sceneOffsetX, -m_sceneOffsetY};
}
