// The ENEX reader's own imports name its modules without ".js", as the bundler it is
// published for takes them; Node is told to try the name with ".js" too.
export async function resolve(specifier, context, next) {
  try {
    return await next(specifier, context);
  } catch (error) {
    if (error.code !== 'ERR_MODULE_NOT_FOUND' || !specifier.startsWith('.')) throw error;
    return next(`${specifier}.js`, context);
  }
}
