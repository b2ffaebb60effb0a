// Loaded with node --import before the reader: installs js_extensions.mjs.
import { register } from 'node:module';

register('./js_extensions.mjs', import.meta.url);
