// The dedicated worker the game runs in where the browser can draw from one (see pageSide.js).
import { gameSide } from './gameSide.js';

gameSide(self);
