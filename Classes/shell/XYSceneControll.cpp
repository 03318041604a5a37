#include "shell/XYSceneControll.h"

XYSceneControll* XYSceneControll::getInstance() {
    static XYSceneControll* instance = new XYSceneControll();
    return instance;
}

void XYSceneControll::setDesignSize(const engine::Size& size) {
    m_designSize = size;
    m_sceneOffsetX = (size.width - 640) * 0.5f;
    m_sceneOffsetY = (size.height - 960) * 0.5f;
    m_scenePosition = {m_sceneOffsetX, m_sceneOffsetY};
    m_originInScene = {-m_sceneOffsetX, -m_sceneOffsetY};
}
