// The scene's lights: the content's light nodes, or until it brings any, a default sky and sun.
// Colours are linear, intensities as they act on a surface's colour (see GLRenderer.render).
import { parseColor, toLinear } from './gl/draw.js';

export class Lights {
  constructor() {
    // A white sky over a green-grey ground and a sun from above right, in front.
    const d = [8, 20, 12];
    const len = Math.hypot(...d);
    this.defaults = [
      {
        type: 'hemisphere',
        color: [1, 1, 1],
        ground: toLinear(parseColor('#667755')),
        intensity: (1.6 / Math.PI) * 0.925,
      },
      { type: 'sun', direction: d.map((v) => v / len), color: [1, 1, 1], intensity: 1.8 / Math.PI },
    ];
    this.entries = new Set(); // entries with a light
  }

  // The light of a 3D node made from its render hint ({ type, color, ground, intensity }).
  add(entry, obj, light) {
    const color = toLinear(parseColor(light.color ?? '#ffffff'));
    const type = light.type === 'ambient' || light.type === 'hemisphere' ? light.type : 'sun';
    // Intensities as the content has always been tuned to them: a hemisphere's acts at 1/pi,
    // ambient light and suns at 0.8; a rough surface takes a little less of the light from
    // all around (0.925) than of a sun's.
    const k = type === 'sun' ? 0.8 : (type === 'hemisphere' ? 1 / Math.PI : 0.8) * 0.925;
    entry.light = {
      type,
      node: obj,
      color,
      ground: toLinear(parseColor(light.ground ?? '#667755')),
      intensity: (light.intensity ?? (type === 'ambient' ? 0.6 : 1)) * k,
    };
    this.entries.add(entry);
  }

  remove(entry) {
    if (!entry.light) return;
    entry.light = null;
    this.entries.delete(entry);
  }

  // The lights to draw with: the shown ones of the content (none shown is a dark scene), or the
  // defaults while the content has none.
  current(shown) {
    if (this.entries.size === 0) return this.defaults;
    const lights = [];
    for (const entry of this.entries) if (shown(entry.obj)) lights.push(entry.light);
    return lights;
  }
}
