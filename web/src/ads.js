// The demonstration ad network's placeholder video, drawn over the game. The network lives in
// the game module; this only shows what its state says (which ad, the captions, the seconds
// left) and reports how the ad ended: the countdown ran out, or the player closed it.
import './ads.css';

const PLAYED_TO_END = 0;
const CLOSED = 1;

export class AdOverlay {
  // api: the game module's calls (abi.js); afterEnd(): called once the game has handled the ad's end.
  constructor(api, afterEnd) {
    this.api = { revision: api.adRevision, state: api.adState, end: api.adEnd };
    this.afterEnd = afterEnd;
    this.revision = -1;
    this.showing = null;

    const el = (this.el = document.createElement('div'));
    el.id = 'ad-overlay';
    el.hidden = true;
    el.setAttribute('role', 'dialog');
    el.setAttribute('aria-modal', 'true');
    el.setAttribute('aria-labelledby', 'ad-title'); // the ad's own title names the dialog
    el.innerHTML = `
      <div class="ad-top"><span data-ad="label"></span><button type="button" data-ad="close"></button></div>
      <div class="ad-video"><div class="ad-play" aria-hidden="true">▶</div><div data-ad="title" id="ad-title"></div><div data-ad="hint"></div></div>
      <div data-ad="countdown"></div>`;
    this.part = (name) => el.querySelector(`[data-ad="${name}"]`);
    this.part('close').addEventListener('click', (ev) => {
      ev.stopPropagation();
      this.end(CLOSED);
    });
    // Nothing under the ad is reachable while it plays.
    for (const type of ['pointerdown', 'pointerup', 'pointermove', 'touchstart', 'touchmove', 'click'])
      el.addEventListener(type, (ev) => ev.stopPropagation());
    document.body.appendChild(el);
  }

  // Each frame, after the game's frame: redraw when the network's state changed.
  update() {
    const revision = this.api.revision();
    if (revision === this.revision) return;
    this.revision = revision;
    const state = JSON.parse(this.api.state());
    const ad = state?.onScreen ?? null;
    this.showing = ad;
    this.el.hidden = !ad;
    if (!ad) return;
    this.el.dataset.type = ad.type;
    this.part('label').textContent = state.texts.label;
    this.part('title').textContent = state.texts.title;
    this.part('hint').textContent = state.texts.hint ?? '';
    this.part('close').textContent = state.texts.close;
    this.part('countdown').textContent = state.texts.countdown;
    if (ad.secondsLeft === 0) this.end(PLAYED_TO_END);
  }

  end(how) {
    if (!this.showing) return;
    this.showing = null;
    this.api.end(how);
    this.update();
    this.afterEnd();
  }
}
