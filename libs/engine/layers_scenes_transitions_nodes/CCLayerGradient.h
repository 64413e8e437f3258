#pragma once

// A colour layer whose four vertices blend from a start colour to an end
// colour along a direction. The start colour is the layer's own colour.

#include "layers_scenes_transitions_nodes/CCLayerColor.h"

namespace engine {

class CCLayerGradient : public CCLayerColor {
public:
    CCLayerGradient() = default;

    /// Opaque black to opaque black; null when init fails.
    static CCLayerGradient* create();
    /// Downwards (vector (0, -1)).
    static CCLayerGradient* create(const ccColor4B& start, const ccColor4B& end);
    static CCLayerGradient* create(const ccColor4B& start, const ccColor4B& end, const CCPoint& v);

    bool init() override;
    virtual bool initWithColor(const ccColor4B& start, const ccColor4B& end);
    /// Window-sized; compressed interpolation on. False without a director.
    virtual bool initWithColor(const ccColor4B& start, const ccColor4B& end, const CCPoint& v);
    using CCLayerColor::initWithColor;

    const ccColor3B& getStartColor() const { return getColor(); }
    void setStartColor(const ccColor3B& color) { setColor(color); }
    const ccColor3B& getEndColor() const { return m_endColor; }
    void setEndColor(const ccColor3B& color);
    unsigned char getStartOpacity() const { return m_cStartOpacity; }
    void setStartOpacity(unsigned char opacity);
    unsigned char getEndOpacity() const { return m_cEndOpacity; }
    void setEndOpacity(unsigned char opacity);
    /// From the start colour towards the end colour; (0, 0) draws the start
    /// colour flat.
    const CCPoint& getVector() const { return m_AlongVector; }
    void setVector(const CCPoint& vector);
    /// On: the corners reach the exact start and end colours for any direction.
    void setCompressedInterpolation(bool compressed);
    bool isCompressedInterpolation() const { return m_bCompressedInterpolation; }

protected:
    void updateColor() override;

private:
    ccColor3B m_endColor;
    unsigned char m_cStartOpacity = 255;
    unsigned char m_cEndOpacity = 255;
    CCPoint m_AlongVector;
    bool m_bCompressedInterpolation = false;
};

}  // namespace engine
