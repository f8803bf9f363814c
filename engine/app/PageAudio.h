#pragma once

namespace engine {

// Whether an audio output may open now. On the desktop always. In a browser only once the page has
// made its audio context inside a touch, click or key press (web/shell/pre.js), which SDL's output
// then takes over: a context SDL made from a frame would start suspended and be resumed by whatever
// event came next, and WebKit's page process crashed there on machines without a sound device.
bool PageAudioReady();

}  // namespace engine
