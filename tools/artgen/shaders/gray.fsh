// Grey look for sprites: the tinted texel turned to its luminance, alpha kept.
#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_color;
varying vec2 v_texCoord;

uniform sampler2D u_texture;

void main()
{
    vec4 c = v_color * texture2D(u_texture, v_texCoord);
    float grey = dot(c.rgb, vec3(0.3, 0.6, 0.1));
    gl_FragColor = vec4(grey, grey, grey, c.a);
}
